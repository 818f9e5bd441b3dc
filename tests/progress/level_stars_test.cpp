// Stars for the goal levels: what a run earns, how the complete panel shows
// them, and the best kept per level.

#include <gtest/gtest.h>

#include <memory>

#include "level/GameManager.h"
#include "progress/LevelStars.h"
#include "progress/StoredKeys.h"
#include "stacking/PerfectDrops.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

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
        game.reset();
        game = std::make_unique<ShippedGame>(scene, dataDir);
    }
    // Taps every 120 frames: the crates fall wherever the swing has them,
    // and some miss the tower's top.
    void playCarelessly()
    {
        for (int frame = 1; frame < 1200 && !GameManager::LevelCompleted; ++frame)
            game->rt().frame(ShippedGame::kFrame, frame % 120 == 40 ? tap() : InputSnapshot{});
    }
    LevelStars& stars() { return *game->rt().find("Stars")->get<LevelStars>(); }
    int stored(int level) { return game->rt().store().getInt(StoredKeys::levelStarsKey(level)); }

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
    playCarelessly();
    ASSERT_TRUE(GameManager::LevelCompleted);
    ASSERT_GT(PerfectDrops::instance->lost(), 0);
    game->frames(120);
    EXPECT_EQ(stored(1), 1);

    game->rt().store().setInt(StoredKeys::levelStarsKey(1), 3);
    start("Level1");
    playCarelessly();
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
    start("Bonus");
    GameManager::instan->LevelComplete();
    EXPECT_EQ(LevelStars::earnedNow(game->rt()), 0);
}

}  // namespace
}  // namespace cs::test
