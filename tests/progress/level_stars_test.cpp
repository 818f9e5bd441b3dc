// Stars for the goal levels: what a run earns, how the complete panel shows
// them, and the best kept per level.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "menu/LevelList.h"
#include "platform/core/Components.h"
#include "progress/LevelStars.h"
#include "stacking/BoxScript.h"
#include "stacking/PerfectDrops.h"
#include "tower/StackSurvey.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Checks the star rule by itself, then its effect in whole runs of the game. The fixture starts
// scenes on one data folder that lasts for the whole test, so a later start reads what an earlier
// game stored. Runs are played by a bot, by a loop that misses on purpose, or ended by calling
// GameManager directly. The checks compare what the run earned, what the panel has lit and what
// the store keeps under the level's key. The menu test writes those keys itself and reads them
// back through the menu's objects.
TEST(LevelStarsRule, OneForCompletingTwoWithNoCrateLostThreeWithAStreakOfThreeAsWell)
{
    struct Case {
        int lost;
        int bestStreak;
        int stars;
    };
    const Case cases[] = {
        {1, 0, 1}, {1, 3, 1}, {4, 25, 1},  // a lost crate: one star, whatever the streak
        {0, 0, 2}, {0, 2, 2},              // nothing lost, no streak of three
        {0, 3, 3}, {0, 12, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelStars::starsFor(c.lost, c.bestStreak), c.stars) << c.lost << " lost, streak " << c.bestStreak;
}

class LevelStarsTest : public ::testing::Test {
protected:
    void start(const std::string& scene)
    {
        // Destroys the old game before the new one is built. Assigning alone would construct the
        // second game first, with both on the same data folder.
        game.reset();
        game = std::make_unique<ShippedGame>(scene, dataDir);
    }
    // Drops every crate over the tower's top but the second, which goes
    // beside the tower onto the ground: lost.
    void playLosingOne()
    {
        int dropped = 0;
        // The frame limit keeps a run that never ends from hanging the test, so a caller that
        // needs a completed level has to check for it.
        for (int frame = 1; frame < 5000 && !GameManager::LevelCompleted && !GameManager::gameover; ++frame) {
            const StackSurvey crates = StackSurvey::of(game->rt());
            bool tapNow = false;
            // Waits until no crate is on its way, so the top is not read while the last drop is
            // still undecided.
            if (crates.held != nullptr && !crates.anyOnItsWay) {
                const float top = crates.top != nullptr ? crates.top->position().x : 0.0f;
                // The count starts at 0, so 1 means the second crate. With the top at x = 0.2 its
                // target is 1.45, and the tap comes once the held crate is less than 0.05 from
                // that.
                const float target = dropped == 1 ? top + 1.25f : top;
                tapNow = std::fabs(crates.held->position().x - target) < 0.05f;
            }
            dropped += tapNow ? 1 : 0;
            game->rt().frame(ShippedGame::kFrame, tapNow ? tap() : InputSnapshot{});
        }
    }
    LevelStars& stars() { return *game->rt().find("Stars")->get<LevelStars>(); }
    int stored(int level) { return game->rt().store().getInt(SavedProgress::levelStarsKey(level)); }

    std::string dataDir = ShippedGame::freshDataDir();
    std::unique_ptr<ShippedGame> game;
};

TEST_F(LevelStarsTest, ThePanelLightsTheEarnedStarsOneByOneAndTheLevelKeepsThem)
{
    start("Level1");
    playWithBot(*game, 5000, [] { return GameManager::LevelCompleted; });
    ASSERT_TRUE(GameManager::LevelCompleted);
    ASSERT_EQ(LevelStars::earnedNow(game->rt()), 3);
    std::vector<int> litAfter;
    // Samples fall every 0.25 s up to 2 s. Stars due at 0.5, 0.9 and 1.3 s first show in the
    // second, fourth and sixth samples; the last two show that the count stops at three.
    for (int i = 0; i < 8; ++i) {
        game->frames(15);  // a quarter of a second
        litAfter.push_back(stars().lit());
    }
    // Half a second to the first, then one every 0.4 s.
    EXPECT_EQ(litAfter, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3}));
    EXPECT_EQ(stored(1), 3);
}

TEST_F(LevelStarsTest, ALostCrateEarnsOneStarAndNeverLowersTheBest)
{
    start("Level1");
    playLosingOne();
    ASSERT_TRUE(GameManager::LevelCompleted);
    // Makes sure the sideways crate really was lost, or the single star below would have no cause.
    ASSERT_GT(PerfectDrops::instance->lost(), 0);
    game->frames(120);
    EXPECT_EQ(stored(1), 1);

    // Stands in for an earlier, better run. The panel must then show this run's 1 while the store
    // keeps the 3.
    game->rt().store().setInt(SavedProgress::levelStarsKey(1), 3);
    start("Level1");
    playLosingOne();
    game->frames(120);
    EXPECT_EQ(stars().lit(), 1);
    EXPECT_EQ(stored(1), 3);
}

TEST_F(LevelStarsTest, OnlyACompletedNumberedLevelEarnsStars)
{
    start("Level2");
    EXPECT_EQ(LevelStars::earnedNow(game->rt()), 0);
    GameManager::instan->GameOver();
    EXPECT_EQ(LevelStars::earnedNow(game->rt()), 0);
    // Completion is not enough without a level number, and Bonus has none.
    start("Bonus");
    GameManager::instan->LevelComplete();
    EXPECT_EQ(LevelStars::earnedNow(game->rt()), 0);
}

TEST_F(LevelStarsTest, TheMenuListsEachLevelsStarsTheirTotalAndOpensEndlessFromTheLastLevel)
{
    auto openMenu = [&] {
        start("Mainmenu");
        game->frames(1);
    };
    openMenu();
    // Each start makes a new game: reach its runtime afresh every time.
    auto rt = [&]() -> Runtime& { return game->rt(); };
    auto visible = [&](const std::string& path) { return rt().find(path)->isVisible(); };
    EXPECT_FALSE(visible("Canvas/EndlessButton")) << "a fresh save";
    EXPECT_EQ(rt().find("Canvas/Stars/Total")->get<Text>()->text, "0 / 30");

    // Level 3 gets no stars key, so the total is 3 + 1 + 0 = 4. The next openMenu() starts a game
    // that reads these values.
    rt().store().setInts({{SavedProgress::levelDoneKey(1), 1}, {SavedProgress::levelStarsKey(1), 3},
                        {SavedProgress::levelDoneKey(2), 1}, {SavedProgress::levelStarsKey(2), 1},
                        {SavedProgress::levelDoneKey(3), 1},  // done before stars were earned
                        {SavedProgress::kFurthestLevel, 10}, {SavedProgress::kEndlessBest, 57}});
    openMenu();
    EXPECT_EQ(rt().find("Canvas/Stars/Total")->get<Text>()->text, "4 / 30");
    EXPECT_TRUE(visible("Canvas/EndlessButton"));
    EXPECT_EQ(rt().find("Canvas/EndlessBest")->get<Text>()->text, "Best 57");
    ASSERT_TRUE(game->press("Canvas/LevelsButton"));
    auto starLit = [&](int level, int star) {
        const GameObject* o = rt().find("Canvas/Levels/Level" + std::to_string(level) + "/Star" + std::to_string(star));
        // Being visible is not enough: a star counts as lit only if its image also has full red.
        return o->isVisible() && o->get<Image>()->color.r == 255;
    };
    EXPECT_TRUE(starLit(1, 3));
    EXPECT_TRUE(starLit(2, 1));
    EXPECT_FALSE(starLit(2, 2));
    // Level 2 shows stars in place of the Done mark; Level 3, done but without stars, shows the
    // mark in place of stars.
    EXPECT_FALSE(visible("Canvas/Levels/Level2/Done"));
    EXPECT_TRUE(visible("Canvas/Levels/Level3/Done"));
    EXPECT_FALSE(visible("Canvas/Levels/Level3/Star1"));
    EXPECT_EQ(rt().find("Canvas/Continue/Label")->get<Text>()->text, "Continue: Level 10");

    // After the last level, Continue goes on to Endless.
    rt().store().setInt(SavedProgress::levelDoneKey(10), 1);
    openMenu();
    EXPECT_EQ(rt().find("Canvas/Continue/Label")->get<Text>()->text, "Continue: Endless");
    ASSERT_TRUE(game->press("Canvas/Continue"));
    EXPECT_EQ(rt().activeSceneName(), "Endless");
}

}  // namespace
}  // namespace cs::test
