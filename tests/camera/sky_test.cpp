// The sky that climbs: its colours and layers by height, the height marks
// and the endless best's flag.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "camera/AltitudeMarks.h"
#include "camera/CameraFollow.h"
#include "camera/SkyByHeight.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/core/CanvasPoint.h"
#include "platform/core/Components.h"
#include "platform/store/SettingsStore.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Leaves alpha out, so two colours that differ only in opacity count as the same.
bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(SkyByHeight, RunsFromDayThroughEveningAndNightToSpaceAndStaysThere)
{
    // Heights and colours in the table come from this default object, so retuning them needs no
    // change here; the day, star and cloud amounts are fixed expectations.
    SkyByHeight sky;
    struct Case {
        float height;
        Color colour;
        float day;
        float stars;
        float clouds;
    };
    // Each row samples exactly at a threshold: daylight is gone by evening, stars are full by
    // night, and clouds last through night but are gone in space. The last row, ten times higher,
    // proves the values hold instead of running on past the end.
    const Case cases[] = {
        {0.0f, sky.day, 1.0f, 0.0f, 1.0f},
        {sky.eveningAt, sky.evening, 0.0f, 0.0f, 1.0f},
        {sky.nightAt, sky.night, 0.0f, 1.0f, 1.0f},
        {sky.spaceAt, sky.space, 0.0f, 1.0f, 0.0f},
        {sky.spaceAt * 10.0f, sky.space, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_TRUE(same(sky.colourAt(c.height), c.colour));
        EXPECT_FLOAT_EQ(sky.dayAt(c.height), c.day);
        EXPECT_FLOAT_EQ(sky.starsAt(c.height), c.stars);
        EXPECT_FLOAT_EQ(sky.cloudsAt(c.height), c.clouds);
    }
    // Smoothly: a crate's height never jumps the colour by more than a shade.
    for (float h = 0.0f; h < sky.spaceAt + 10.0f; h += 1.0f) {
        const Color a = sky.colourAt(h);
        const Color b = sky.colourAt(h + 1.0f);
        // The limit is on the three channel differences added together: steps of 4, 4 and 4 pass,
        // 5, 5 and 3 fail.
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 12) << h;
    }
}

class ClimbingViewTest : public ::testing::Test {
protected:
    void start(int storedBest = 0)
    {
        const std::string dir = ShippedGame::freshDataDir();
        // The best has to be on disk before the game is built. This temporary store is destroyed
        // at the end of the statement, so it is gone before the game starts on the same folder.
        // With 0 nothing is written.
        if (storedBest > 0)
            SettingsStore(dir + "/settings.db").setInt(SavedProgress::kEndlessBest, storedBest);
        // A second call replaces the earlier game, so references taken from that one must not be
        // used afterwards.
        game = std::make_unique<ShippedGame>("Endless", dir);
        game->frames(2);
    }
    GameObject& camera() { return *game->rt().find("Main Camera"); }
    // Puts the view's centre at a height and lets a frame draw it there.
    void lookAt(float y)
    {
        // Left on, the follower could move the view away again. It stays off for the rest of this
        // game, so later frames keep the height too.
        camera().get<CameraFollow>()->setEnabled(false);
        const Vec3 p = camera().position();
        camera().setPosition({p.x, y, p.z});
        game->frames(1);
    }
    AltitudeMarks& marks() { return *game->rt().find("Altitude")->get<AltitudeMarks>(); }
    GameObject& find(const std::string& path) { return *game->rt().find(path); }

    std::unique_ptr<ShippedGame> game;
};

TEST_F(ClimbingViewTest, FourHeightsOfTheEndlessTowerShowFourSkies)
{
    start();
    const Camera& view = *camera().get<Camera>();
    // From here on this local hides the fixture's start().
    const float start = camera().position().y;
    const Sprite& windCloud = *find("Main Camera/WindClouds/WindCloud1").get<Sprite>();
    // Taken before the view moves, as the scene's own value; it must be above 0 or the fade to 0
    // checked at the end would prove nothing.
    const unsigned char cloudAlpha = windCloud.color.a;
    ASSERT_GT(cloudAlpha, 0);
    Color seen[4];
    const int crates[] = {0, 150, 300, 600};
    for (int i = 0; i < 4; ++i) {
        // Adds only the tower's growth to the opening view: for 0 crates the two heights cancel
        // and the view stays where it began.
        lookAt(start + marks().heightOf(crates[i]) - marks().heightOf(0));
        seen[i] = view.background;
        if (crates[i] <= 150) {
            EXPECT_EQ(windCloud.color.a, cloudAlpha) << "the wind's clouds as the scene has them, until night";
        }
        // Compares with every earlier height, not just the previous one, so a colour that came
        // back would be caught.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(same(seen[i], seen[j])) << crates[i] << " and " << crates[j] << " crates";
    }
    // These checks rely on the loop having left the view at 600 crates.
    EXPECT_FALSE(find("Main Camera/SkyDay").activeSelf()) << "the day's picture has gone by 600";
    EXPECT_TRUE(find("Main Camera/SkyStars").activeSelf());
    EXPECT_EQ(windCloud.color.a, 0) << "no clouds in space: the streamer alone shows the wind";
    // The hills stay on the ground, far below the view.
    EXPECT_LT(find("Hills").position().y, camera().position().y - view.size);
}

TEST_F(ClimbingViewTest, MarksStandEveryFiftyCratesWhereATowerThatHighWouldReach)
{
    start();
    lookAt(marks().heightOf(100));
    bool found = false;
    for (const auto& label : find("Canvas/HUD/Marks").children()) {
        if (!label->activeSelf() || label->get<Text>()->text != "100")
            continue;
        found = true;
        EXPECT_NEAR(label->position().y, canvasPointOf(game->rt(), {0, marks().heightOf(100), 0}).y, 0.5f);
    }
    // Without this, a missing label would let the loop finish with nothing checked.
    EXPECT_TRUE(found) << "the 100 mark is in view";
}

TEST_F(ClimbingViewTest, TheBestFlagStandsAtTheStoredBestAndTurnsGoldAndSaysBeatenWhenPassed)
{
    start(40);
    EXPECT_EQ(marks().best(), 40);
    const GameObject& flag = find("Canvas/HUD/BestFlag");
    const float playTop = marks().playTop;
    // While the best is still above the view, the flag waits at the top of the play area.
    lookAt(marks().heightOf(0));
    ASSERT_TRUE(flag.isVisible()) << "the record is seen coming";
    EXPECT_FLOAT_EQ(flag.position().y, playTop);
    lookAt(marks().heightOf(40));
    ASSERT_TRUE(flag.isVisible());
    EXPECT_NEAR(flag.position().y, canvasPointOf(game->rt(), {0, marks().heightOf(40), 0}).y, 0.5f);
    EXPECT_FALSE(marks().bestPassed());
    // Sets the count directly, one above the stored 40, without stacking crates; the frames after
    // it let the flag react.
    GameManager::instan->surv = 41;
    game->frames(10);
    EXPECT_TRUE(marks().bestPassed());
    EXPECT_EQ(flag.get<Image>()->color.b, 87) << "gold";
    EXPECT_EQ(flag.child("Label")->get<Text>()->text, "Beaten") << "and says so, for eyes that miss the gold";

    // The new game gets a fresh folder, so the 40 is not carried over, and the flag has to be
    // looked up again.
    start();  // no best yet: no flag
    lookAt(marks().heightOf(0));
    EXPECT_FALSE(find("Canvas/HUD/BestFlag").isVisible());
}

}  // namespace
}  // namespace cs::test
