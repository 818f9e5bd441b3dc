// What the player sees happen, on the shipped scenes: "+3" over a counted
// crate, dust and a dip of the camera at a landing, "+50" flying into the
// balance, the shop's dimmed buy buttons, "Owned" and "Not enough coins", a
// failed video said on screen, and the first level's "Tap to drop".

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "feedback/CameraNudge.h"
#include "feedback/LandingDust.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/core/CanvasPoint.h"
#include "platform/core/Components.h"
#include "stacking/BoxScript.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Runs the game's real scenes frame by frame, presses their buttons by path, and then reads the
// outcome back from the live scene and the store. Fixed objects are looked up by path, while
// effects that come and go are collected by name. Time is counted in frames at 60 a second, so 2 *
// 60 is two seconds. Where a test needs something to outlast a visit, it builds a second game on
// the same data folder.
bool visible(Runtime& rt, const std::string& path)
{
    // A missing object answers false just like a hidden one, so a false result alone does not
    // prove that the path exists.
    const GameObject* o = rt.find(path);
    return o != nullptr && o->isVisible();
}

// Live objects of that name anywhere in the scene.
std::vector<GameObject*> named(Runtime& rt, const std::string& name)
{
    std::vector<GameObject*> found;
    rt.forEachLive([&](GameObject& o) {
        // Objects already marked destroyed are skipped, so a finished effect counts as gone. The
        // pointers returned are good only while their objects live; look them up again after
        // running frames that may end them.
        if (o.name() == name && !o.isDestroyed())
            found.push_back(&o);
    });
    return found;
}

TEST(ScorePopup, ACountedCrateShowsItsCoinsWhereItScoredAndTheLabelFades)
{
    ShippedGame game("Level1");
    // The null check matters because the condition may be asked before a level manager has
    // registered itself.
    playWithBot(game, 1200, [] { return GameManager::instan && GameManager::instan->surv == 1; });
    game.frames(1);
    const auto popups = named(game.rt(), "ScorePopup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->get<Text>()->text, "+3");
    EXPECT_EQ(popups[0]->parent(), game.rt().find("Canvas/HUD")) << "under the panels, over the field";
    // Over the tower (the bot drops over the middle of the ground).
    EXPECT_NEAR(popups[0]->position().x, 270.0f, 60.0f);
    // Canvas y grows downwards, with 0 at the top of the view, so a rising label has a smaller y.
    const float y = popups[0]->position().y;
    game.frames(20);
    EXPECT_LT(popups[0]->position().y, y) << "it rises";
    EXPECT_LT(popups[0]->get<Text>()->color.a, 255) << "and fades";
    // The old pointer may dangle once the label has gone, so the scene is searched afresh instead
    // of reading popups[0].
    game.frames(60);
    EXPECT_TRUE(named(game.rt(), "ScorePopup").empty()) << "gone within a second";
}

TEST(ScreenPoint, WorldPointsLandWhereTheRendererDrawsThem)
{
    ShippedGame game("Level1");
    game.frames(1);
    const Camera* cam = game.rt().mainCamera();
    const Vec3 eye = cam->owner()->position();
    // The camera's own position has to land in the middle of the canvas, here 270 and 480, which
    // makes the canvas 540 by 960.
    const Vec2 centre = canvasPointOf(game.rt(), eye);
    EXPECT_FLOAT_EQ(centre.x, 270.0f);
    EXPECT_FLOAT_EQ(centre.y, 480.0f);
    const Vec2 top = canvasPointOf(game.rt(), {eye.x, eye.y + cam->size, 0.0f});
    EXPECT_NEAR(top.y, 0.0f, 1e-3f) << "size is half the view's height";
}

TEST(LandingDust, StrengthGrowsWithTheImpactAndIsCapped)
{
    LandingDust dust;  // fullImpact 16, minImpact 1
    // Between the two limits the strength is linear: 8.5 gives (8.5 - 1) / (16 - 1) = 0.5. At or
    // below 1 there is no dust, and 40 is held at 1. NaN has its own case because it fails every
    // ordered comparison and could slip through a plain clamp.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},  {0.5f, 0.0f}, {1.0f, 0.0f},
                                             {8.5f, 0.5f},  {16.0f, 1.0f}, {40.0f, 1.0f},
                                             {NAN, 0.0f}};
    for (const auto& [speed, strength] : cases)
        EXPECT_FLOAT_EQ(dust.strengthOf(speed), strength) << speed;
}

TEST(LandingDust, ALandingRaisesOnePuffSizedByItsImpact)
{
    ShippedGame game("Level1");
    // The template shares its name with the puffs, but named() must not find it, or the bot's run
    // below would stop before any landing. Its size is the lower bound for a puff.
    const GameObject* original = game.rt().findTemplate("Dust");
    ASSERT_NE(original, nullptr);
    const Vec2 smallest = original->get<Sprite>()->size;
    playWithBot(game, 1200, [&] { return !named(game.rt(), "Dust").empty(); });
    const auto puffs = named(game.rt(), "Dust");
    ASSERT_EQ(puffs.size(), 1u);
    const float width = puffs[0]->get<Sprite>()->size.x;
    EXPECT_GT(width, smallest.x) << "a dropped crate comes down fast enough to show";
    EXPECT_LE(width, smallest.x * 1.6f + 1e-3f) << "never more than the cap (LandingDust's maxPuffScale)";
    game.frames(40);
    EXPECT_TRUE(named(game.rt(), "Dust").empty()) << "a short puff";
}

TEST(CameraNudge, ADipIsCappedDoesNotAddUpAndSpringsBack)
{
    ShippedGame game("Level1");
    game.frames(2);
    GameObject& eye = *game.rt().find("Main Camera");
    CameraNudge& nudge = *eye.get<CameraNudge>();
    const float restY = eye.position().y;
    // A kick far deeper than the limit is cut to maxDepth. The offset is negative because the
    // camera dips, and the position is checked without running a frame, so the kick has to move
    // the camera at once.
    nudge.kick(5.0f);
    EXPECT_FLOAT_EQ(nudge.offset(), -nudge.maxDepth);
    EXPECT_NEAR(eye.position().y, restY - nudge.maxDepth, 1e-5f);
    // One kick as deep as the limit and one tiny one: neither may add to the running dip, and the
    // small one may not replace it with a shallower one.
    nudge.kick(nudge.maxDepth);
    nudge.kick(0.01f);
    EXPECT_NEAR(eye.position().y, restY - nudge.maxDepth, 1e-5f) << "overlapping kicks never go deeper";
    // The cast drops any fraction of a frame; the two extra frames cover that and let the spring
    // finish.
    game.frames(static_cast<int>(nudge.duration * 60) + 2);
    EXPECT_FLOAT_EQ(nudge.offset(), 0.0f);
    // The follower eases the dipped camera a little while it is down; what
    // that leaves is well under a pixel (about 68 per unit here), and it eases on.
    EXPECT_NEAR(eye.position().y, restY, 0.015f);
}

// The shipped data/ads.json: the rewarded video is ready 3 s after the start and lasts 6 s.
constexpr int kUntilReady = 3 * 60 + 2;
// 360 frames of video and two to spare, so that its end has been handled. Both constants must
// follow the data file.
constexpr int kVideoFrames = 6 * 60 + 2;

TEST(RewardFlyIn, APaidVideoSendsPlusFiftyIntoTheBalance)
{
    // A reward needs a level manager to have registered, so from a level's end panel.
    ShippedGame game("Level1", "", "finished");
    GameManager::instan->GameOver();
    // This wait also covers the look at the tower that comes before the panel, so the button can
    // be pressed afterwards.
    game.frames(kUntilReady);
    ASSERT_TRUE(game.press("Canvas/GameOver/RewardedVideo"));
    game.frames(kVideoFrames);
    // The coins are in the store when the video ends; the flying label only shows them and does
    // not carry the payment.
    EXPECT_EQ(game.rt().store().getInt(SavedProgress::kTotalCoins), 50);
    game.frames(1);
    auto flying = named(game.rt(), "RewardPopup");
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->get<Text>()->text, "+50");
    const Vec3 to = game.rt().find("Canvas/HUD/CoinIcon")->position();
    // Reads the label's position anew at each call, so it may be called only while the label is
    // alive.
    const auto distance = [&] { return std::hypot(flying[0]->position().x - to.x, flying[0]->position().y - to.y); };
    const float start = distance();
    EXPECT_GT(start, 300.0f) << "from the video button, low on the panel";
    game.frames(30);
    EXPECT_LT(distance(), start / 2) << "well on its way";
    game.frames(30);
    EXPECT_TRUE(named(game.rt(), "RewardPopup").empty()) << "arrived";
}

TEST(AdFailNotice, AFailedVideoSaysSoForTwoSeconds)
{
    ShippedGame game("Mainmenu", "", "failed");
    game.frames(kUntilReady);
    ASSERT_TRUE(game.press("Canvas/RewardedVideo"));
    // Two frames are enough here because a failure is reported without waiting out the video's
    // length.
    game.frames(2);
    ASSERT_TRUE(visible(game.rt(), "Canvas/Notice"));
    EXPECT_EQ(game.rt().find("Canvas/Notice/Label")->get<Text>()->text, "The video could not be shown");
    EXPECT_TRUE(named(game.rt(), "RewardPopup").empty());
    game.frames(2 * 60);
    EXPECT_FALSE(visible(game.rt(), "Canvas/Notice"));
}

TEST(AdFailNotice, ASkippedVideoSaysNothing)
{
    ShippedGame game("Mainmenu", "", "skipped");
    game.frames(kUntilReady);
    ASSERT_TRUE(game.press("Canvas/RewardedVideo"));
    game.frames(kVideoFrames);
    EXPECT_FALSE(visible(game.rt(), "Canvas/Notice"));
}

class ShopFeedbackTest : public ::testing::Test {
protected:
    void start()
    {
        // Without this, make_unique would build the new game before the assignment destroyed the
        // old one, and two games would share one data folder.
        game.reset();
        game = std::make_unique<ShippedGame>("Shop", dataDir);
        game->frames(2);
    }
    Runtime& rt() { return game->rt(); }
    std::string card(int n) { return "Canvas/Page1/Crate0" + std::to_string(n); }
    // Needs a card that still has its Buy button; the shop removes it from owned crates at the
    // next visit, and find() would then return null.
    bool dimmed(int n) { return rt().find(card(n) + "/Buy")->get<Button>()->color.r < 255; }
    // What the card's price line shows: its price, or the "Owned" that takes its place.
    std::string price(int n)
    {
        const bool owned = visible(rt(), card(n) + "/Owned");
        const bool priced = visible(rt(), card(n) + "/Price");
        // Exactly one of the two may show. Otherwise the text returned matches no price, so the
        // failed comparison itself says what went wrong.
        if (owned == priced)
            return owned ? "(price and Owned both shown)" : "(nothing shown)";
        return owned ? rt().find(card(n) + "/Owned")->get<Text>()->text
                     : rt().find(card(n) + "/Price")->get<Text>()->text;
    }

    // Declared before the game so that it is destroyed after it. GoogleTest builds a new fixture
    // for each test, so no test sees another's save.
    std::string dataDir = ShippedGame::freshDataDir();
    std::unique_ptr<ShippedGame> game;
};

TEST_F(ShopFeedbackTest, BuyButtonsAreDimmedWhileTheCrateCostsMoreThanTheBalance)
{
    start();
    rt().store().setInt(SavedProgress::kTotalCoins, 100);  // crate 1 costs 50, crate 2 100, crate 3 200
    // The first game was only there to write the balance; this one opens the shop with it, as a
    // later visit would.
    start();
    EXPECT_FALSE(dimmed(1));
    EXPECT_FALSE(dimmed(2)) << "a balance equal to the price is enough";
    EXPECT_TRUE(dimmed(3));
    ASSERT_TRUE(game->press(card(1) + "/Buy"));
    game->frames(1);
    EXPECT_TRUE(dimmed(2)) << "50 left";
    EXPECT_FALSE(visible(rt(), "Canvas/Notice")) << "that purchase went through";
}

TEST_F(ShopFeedbackTest, ARefusedBuySaysNotEnoughCoinsForTwoSeconds)
{
    start();
    // A dimmed button still takes the press; that is how the refusal gets its message.
    ASSERT_TRUE(game->press(card(3) + "/Buy"));
    ASSERT_TRUE(visible(rt(), "Canvas/Notice"));
    EXPECT_EQ(rt().find("Canvas/Notice/Label")->get<Text>()->text, "Not enough coins");
    EXPECT_TRUE(visible(rt(), card(3) + "/Buy")) << "and nothing else changes";
    // The notice is still up after 110 frames and gone after 122, which brackets the two seconds
    // from both sides.
    game->frames(2 * 60 - 10);
    EXPECT_TRUE(visible(rt(), "Canvas/Notice"));
    game->frames(12);
    EXPECT_FALSE(visible(rt(), "Canvas/Notice"));
}

TEST_F(ShopFeedbackTest, OwnedCratesSayOwnedInPlaceOfTheirPrice)
{
    start();
    rt().store().setInt(SavedProgress::kTotalCoins, 50);
    start();
    EXPECT_EQ(price(1), "50");
    ASSERT_TRUE(game->press(card(1) + "/Buy"));
    game->frames(1);
    EXPECT_EQ(price(1), "Owned");
    EXPECT_FALSE(visible(rt(), card(1) + "/PriceCoin"));
    const GameObject& owned = *rt().find(card(1) + "/Owned");
    // An exact comparison is meant: the label shares the card's x, not merely something close to
    // it.
    EXPECT_EQ(owned.position().x, rt().find(card(1))->position().x) << "centred on the card";
    EXPECT_EQ(owned.get<Text>()->align, "center");
    EXPECT_EQ(price(2), "100");
    // Restored at the next visit, when the shop has destroyed the buy button.
    start();
    EXPECT_EQ(rt().find(card(1) + "/Buy"), nullptr);
    EXPECT_EQ(price(1), "Owned");
    EXPECT_TRUE(visible(rt(), card(2) + "/PriceCoin"));
}

TEST(TapHint, ShowsOnTheFirstLevelOfAFreshSaveUntilTheFirstDrop)
{
    const std::string dir = ShippedGame::freshDataDir();
    {
        // The inner scope ends this game before the next one opens the same folder.
        ShippedGame game("Level1", dir);
        game.frames(2);
        ASSERT_TRUE(visible(game.rt(), "Canvas/TapHint"));
        ASSERT_TRUE(game.press("Canvas/HUD/Pause"));
        ASSERT_TRUE(game.press("Canvas/Pause/Resume"));
        EXPECT_TRUE(visible(game.rt(), "Canvas/TapHint")) << "button taps drop nothing";
        game.tap();
        EXPECT_FALSE(visible(game.rt(), "Canvas/TapHint"));
        EXPECT_EQ(game.rt().store().getInt(SavedProgress::kFirstDropDone), 1);
    }
    ShippedGame again("Level1", dir);
    again.frames(2);
    EXPECT_FALSE(visible(again.rt(), "Canvas/TapHint"));
}

TEST(TapHint, OnlyTheFirstLevelHasOne)
{
    for (const char* scene : {"Level2", "Endless", "Bonus"}) {
        ShippedGame game(scene);
        game.frames(2);
        // Null, not merely hidden: these scenes do not contain the object at all.
        EXPECT_EQ(game.rt().find("Canvas/TapHint"), nullptr) << scene;
    }
}

}  // namespace
}  // namespace cs::test
