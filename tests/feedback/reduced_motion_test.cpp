// Reduced motion: the setting on the settings panel, where its value comes
// from, and what it calms (the camera's dip and the dust at a landing, the
// crash's pull-back, the short effects that drift and grow, the drifting
// clouds and the wind's) while the game plays on as before.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "camera/CameraFollow.h"
#include "feedback/CameraNudge.h"
#include "feedback/FadeAway.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "menu/SettingsPanel.h"
#include "stacking/SwingRamp.h"
#include "stacking/RampStage.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Checks the reduced motion flag from both ends: how the stored choice and the system's wish set
// it, and which movements stop while it is on. Several tests run the same steps with the flag on
// and off, or switch it midway, because stillness proves something only if the same thing moves
// otherwise. Effects are checked in shipped scenes, or in a small scene built by hand where exact
// numbers are needed.
int liveNamed(Runtime& rt, const std::string& name)
{
    int n = 0;
    rt.forEachLive([&](GameObject& o) { n += o.name() == name && !o.isDestroyed() ? 1 : 0; });
    return n;
}

TEST(ReducedMotion, TheStoredChoiceWinsAndTheSystemsWishCountsUntilThereIsOne)
{
    struct Case {
        int stored;  // 0: never chosen, 1: on, 2: off
        bool systemWish;
        bool on;
    };
    const Case cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {2, true, false}};
    for (const Case& c : cases) {
        Runtime rt;
        rt.log().setEcho(false);
        rt.setStore(std::make_unique<SettingsStore>("", &rt.log()));
        // For 0 nothing is written, so the case is a save without the key, as on a first start.
        if (c.stored != 0)
            rt.store().setInt(SavedProgress::kReducedMotion, c.stored);
        // The system's wish is passed in, so the result does not depend on the machine running the
        // test.
        SettingsPanel::applyStored(rt, c.systemWish);
        EXPECT_EQ(rt.reducedMotion(), c.on) << "stored " << c.stored << ", system wish " << c.systemWish;
    }
}

TEST(ReducedMotion, ThePanelSwitchesItSavesItAndTheNextStartHasIt)
{
    const std::string dataDir = ShippedGame::freshDataDir();
    {
        ShippedGame game("Mainmenu", dataDir);
        game.frames(2);
        ASSERT_TRUE(game.press("Canvas/SettingsButton"));
        EXPECT_EQ(game.rt().find("Canvas/Settings/Motion/Label")->get<Text>()->text, "Reduced motion: Off");
        ASSERT_TRUE(game.press("Canvas/Settings/Motion"));
        EXPECT_TRUE(game.rt().reducedMotion());
        EXPECT_EQ(game.rt().find("Canvas/Settings/Motion/Label")->get<Text>()->text, "Reduced motion: On");
        EXPECT_EQ(game.rt().store().getInt(SavedProgress::kReducedMotion), 1);
    }
    ShippedGame again("Level1", dataDir);
    // Checked before any frame is run: the setting must be in force from the start.
    EXPECT_TRUE(again.rt().reducedMotion());
    // Off again is a choice too: the system's wish no longer counts.
    ASSERT_TRUE(again.press("Canvas/HUD/Pause"));
    ASSERT_TRUE(again.press("Canvas/Pause/SettingsButton"));
    ASSERT_TRUE(again.press("Canvas/Settings/Motion"));
    // Stored as 2 and not 0, because 0 means never chosen and would hand the decision back to the
    // system.
    EXPECT_EQ(again.rt().store().getInt(SavedProgress::kReducedMotion), 2);
}

TEST(ReducedMotion, ALandingRaisesNoDustAndNoDipAndTheCratesStillCount)
{
    ShippedGame game("Level1");
    game.rt().setReducedMotion(true);
    GameObject& eye = *game.rt().find("Main Camera");
    const CameraNudge& nudge = *eye.get<CameraNudge>();
    int dust = 0;
    bool dipped = false;
    // The stop condition doubles as the probe. A puff alive at several calls is counted several
    // times, which is harmless since only a sum of zero passes.
    playWithBot(game, 1800, [&] {
        dust += liveNamed(game.rt(), "Dust");
        dipped = dipped || nudge.offset() != 0.0f;
        return GameManager::instan && GameManager::instan->surv >= 3;
    });
    // Without real landings, the absence of dust and dips below would prove nothing.
    ASSERT_GE(GameManager::instan->surv, 3) << "the bot stacked three crates";
    EXPECT_EQ(dust, 0);
    EXPECT_FALSE(dipped);
}

TEST(ReducedMotion, AShortEffectFadesWhereItIsWithoutDriftingOrGrowing)
{
    for (bool calm : {false, true}) {
        Runtime rt;
        rt.log().setEcho(false);
        rt.setReducedMotion(calm);
        auto root = std::make_unique<GameObject>("Scene");
        GameObject& popup = root->addChild("Popup");
        popup.setPosition({100.0f, 400.0f, 0.0f});
        Image& image = popup.add<Image>();
        FadeAway& fade = popup.add<FadeAway>();
        // Half a second at 60 units a second moves the popup from 400 to about 370 with motion on.
        // The life of one second keeps it alive, and the references valid, for the checks.
        fade.velocity = {0.0f, -60.0f};
        fade.grow = 1.0f;
        fade.life = 1.0f;
        // Moving the pointer hands over ownership without moving the objects, so popup, image and
        // fade still refer to the same ones.
        rt.adoptScene("Fixture", std::move(root));
        for (int i = 0; i < 30; ++i)
            rt.frame(1.0f / 60.0f);
        // Comparing with calm tests both directions in one line: unchanged when calm, changed
        // otherwise. Exact equality is right because an untouched value stays identical.
        EXPECT_EQ(popup.position().y == 400.0f, calm) << "drifts only with motion on";
        EXPECT_EQ(image.size.x == 100.0f, calm) << "grows only with motion on";
        EXPECT_LT(image.color.a, 255) << "fades either way";
    }
}

TEST(ReducedMotion, TheLastLookCutsToTheWholeTowerInsteadOfPullingBack)
{
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced motion" : "full motion");
        ShippedGame game("Level1");
        game.rt().setReducedMotion(calm);
        game.frames(30);
        // The view high above the tower, so the last look has a way to go.
        GameObject& eye = *game.rt().find("Main Camera");
        // The follower would otherwise pull the raised camera back by itself and blur what the
        // last look does.
        eye.get<CameraFollow>()->setEnabled(false);
        const Vec3 p = eye.position();
        eye.setPosition({p.x, p.y + 20.0f, p.z});
        GameManager::instan->GameOver();
        game.frames(1);
        const float first = eye.position().y;
        game.frames(60);
        const float last = eye.position().y;
        // Rules out a camera that never moved, which would also make first and last equal.
        EXPECT_LT(last, p.y + 20.0f) << "the view came down to the tower";
        // A cut has reached its final height after the first frame, while a glide is still on its
        // way then.
        EXPECT_EQ(first == last, calm) << "a cut, not a glide, only with reduced motion";
        EXPECT_FALSE(game.rt().find("Canvas/GameOver")->isVisible()) << "the look at the tower still comes first";
        game.waitForCrashPanel();
        EXPECT_TRUE(game.rt().find("Canvas/GameOver")->isVisible());
    }
}

// The sky's drifting cloud, and in Endless the clouds that the wind blows.
TEST(ReducedMotion, TheCloudsHoldStillAndDriftAgainWhenItIsOff)
{
    struct Case {
        const char* scene;
        const char* cloud;
        bool windy;
    };
    const Case cases[] = {{"Level1", "Cloud1", false}, {"Endless", "Main Camera/WindClouds/WindCloud1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ShippedGame game(c.scene);
        game.rt().setReducedMotion(true);
        game.frames(2);
        if (c.windy) {
            const SwingRamp& ramp = *game.rt().find("Ramp")->get<SwingRamp>();
            int windFrom = 0;
            // Finds the smallest crate count whose stage has wind. The loop ends only because
            // Endless has such a stage; do not mark a scene without one as windy.
            while (ramp.stageFor(windFrom)->wind == 0.0f)
                ++windFrom;
            GameManager::instan->surv = windFrom;  // as if the markers had counted them
            game.frames(1);
            ASSERT_NE(ramp.wind(), 0.0f);
        }
        const GameObject& cloud = *game.rt().find(c.cloud);
        ASSERT_TRUE(cloud.isVisible());
        // The local position is used because the wind clouds hang under the camera, whose own
        // movement must not count as drift.
        const float at = cloud.localPosition().x;
        game.frames(120);
        EXPECT_EQ(cloud.localPosition().x, at);
        // Switched in the running game, so the clouds must heed the flag as it changes, not just
        // when the scene loads. The drift that follows also shows that the stillness above came
        // from the setting.
        game.rt().setReducedMotion(false);
        game.frames(30);
        EXPECT_NE(cloud.localPosition().x, at);
    }
}

}  // namespace
}  // namespace cs::test
