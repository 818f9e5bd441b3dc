// The player's records: the furthest level reached and the levels done (for
// the menu's Continue button and level list), and the best endless run.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "menu/LevelList.h"
#include "platform/core/Components.h"
#include "progress/EndlessBest.h"
#include "stacking/PerfectDrops.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// Checks what the store holds after levels are started, won or lost, and what the menu, the level
// list and the endless run's labels make of it. Most tests start a scene, drive GameManager or
// press a button, run a few frames so that the result is recorded, and then read the store or the
// screen. Starting another scene builds a new game on the same data folder, so the values have to
// survive in storage to be seen there. One test writes to the database file directly, and does so
// only while no game is open.
TEST(SavedProgress, LevelNumbersComeOnlyFromLevelNames)
{
    // Zero means that the name holds no level number. The digits must be the whole rest of the
    // name after "Level" and may not begin with 0, so "Level01" and "Level1x" both give 0.
    const std::pair<const char*, int> cases[] = {
        {"Level1", 1}, {"Level10", 10}, {"Level", 0},     {"Level01", 0}, {"Level1x", 0},
        {"Bonus", 0},  {"Endless", 0},  {"Mainmenu", 0}, {"level3", 0},  {"Level-2", 0},
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(SavedProgress::levelNumberOf(name), number) << name;
    // Saved records are found by this exact text, so a change to it would leave existing ones
    // unread.
    EXPECT_EQ(SavedProgress::levelDoneKey(7), "Level7Done");
}

class ProgressTest : public ::testing::Test {
protected:
    void start(const std::string& scene)
    {
        // Closes the old game first, so that two games never share the data folder.
        game.reset();
        game = std::make_unique<ShippedGame>(scene, dataDir);
        game->frames(2);
    }
    Runtime& rt() { return game->rt(); }
    // A key that was never written reads as 0, which the checks for "not done" and "not reached"
    // rely on.
    int stored(const std::string& key) { return rt().store().getInt(key); }
    // A missing object counts as not visible, so false does not tell a hidden object from an
    // absent one.
    bool visible(const std::string& path)
    {
        const GameObject* o = game->rt().find(path);
        return o != nullptr && o->isVisible();
    }
    LevelList& list() { return *rt().find("Levels")->get<LevelList>(); }

    std::string dataDir = ShippedGame::freshDataDir();
    std::unique_ptr<ShippedGame> game;
};

TEST_F(ProgressTest, AFreshSaveHasNoContinueAndOnlyLevelOneOpen)
{
    start("Mainmenu");
    EXPECT_FALSE(visible("Canvas/Continue"));
    // Level 1 is open even though nothing has been stored yet.
    EXPECT_EQ(list().lookOf(1), LevelList::Look::Reached);
    EXPECT_EQ(list().lookOf(2), LevelList::Look::Locked);
    ASSERT_TRUE(game->press("Canvas/Play"));
    EXPECT_EQ(rt().activeSceneName(), "Level1");
}

// The column from the balance down to the row of buttons is spaced evenly,
// with Continue or, on a fresh save, without it: no empty slot waits where
// Continue will come.
TEST_F(ProgressTest, TheMenuLeavesNoGapWhereContinueWillBe)
{
    // Positions are centres and y grows downwards: an object at y = 100 with height 40 gives {80,
    // 120}. The gap between two neighbours is the lower one's first minus the upper one's second.
    auto verticalBox = [&](const std::string& path) {
        const GameObject* o = rt().find(path);
        const float h = o->get<Button>() ? o->get<Button>()->size.y : o->get<Image>()->size.y;
        return std::pair{o->position().y - h / 2, o->position().y + h / 2};
    };
    // The order matters: the pass with a level played writes its record through the game that the
    // fresh pass left open. On the first pass there is no game yet to write through.
    for (const bool played : {false, true}) {
        SCOPED_TRACE(played ? "a level played" : "a fresh save");
        if (played)
            rt().store().setInt(SavedProgress::kFurthestLevel, 2);
        start("Mainmenu");
        ASSERT_EQ(visible("Canvas/Continue"), played);
        std::vector<std::string> column{"Canvas/Balance", "Canvas/Play", "Canvas/Shop"};
        if (played)
            column.insert(column.begin() + 2, "Canvas/Continue");
        std::vector<float> gaps;
        for (std::size_t i = 1; i < column.size(); ++i)
            gaps.push_back(verticalBox(column[i]).first - verticalBox(column[i - 1]).second);
        // The column has at least three parts, so there are always gaps to compare. Gaps of 20, 24
        // and 30 would pass with a spread of 10; an empty slot that made one of them 80 would
        // fail.
        const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_GE(*narrowest, 8.0f) << "the column's parts keep apart";
        EXPECT_LE(*widest - *narrowest, 12.0f) << "the gaps between them differ by no more than a little";
    }
}

TEST_F(ProgressTest, StartingALevelReachesItAndNothingLowersTheFurthest)
{
    start("Level1");
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 1);
    // Level 3 counts as reached on starting only because Level 2 is done. Without this line the
    // start would leave the furthest level at 1.
    rt().store().setInt(SavedProgress::levelDoneKey(2), 1);
    start("Level3");
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 3);
    start("Level1");
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 3);
    // Neither scene has a level number, so starting them has nothing to record.
    start("Bonus");
    start("Endless");
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 3);
    EXPECT_EQ(stored(SavedProgress::levelDoneKey(3)), 0);
}

TEST_F(ProgressTest, CompletingALevelMarksItDoneAndReachesTheNext)
{
    start("Level4");
    // Ends the level directly, without building a tower; the frames after it give the game time to
    // record the result.
    GameManager::instan->LevelComplete();
    game->frames(2);
    EXPECT_EQ(stored(SavedProgress::levelDoneKey(4)), 1);
    // The 5 comes from completing Level 4, one past it. Level 5 itself has not been started yet.
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 5);
    // Level 5 leads to the bonus round, which has no number: Level 5 stays the furthest.
    start("Level5");
    GameManager::instan->LevelComplete();
    game->frames(2);
    EXPECT_EQ(stored(SavedProgress::levelDoneKey(5)), 1);
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 5);
    // Completing the bonus round reaches Level 6, where it leads.
    start("Bonus");
    GameManager::instan->LevelComplete();
    game->frames(2);
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 6);
}

TEST_F(ProgressTest, ALostRunMarksNothingDone)
{
    start("Level2");
    GameManager::instan->GameOver();
    game->frames(2);
    EXPECT_EQ(stored(SavedProgress::levelDoneKey(2)), 0);
    // Still 0 and not 2: Level 1 is not done in this save, so merely starting Level 2 does not
    // reach it.
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 0);
}

// The crashed panel's Next takes the player on, but the level they lost is
// not passed: Continue and the level list stay where the last win left them.
TEST_F(ProgressTest, NextOnACrashedPanelPlaysOnWithoutMovingContinueOrTheList)
{
    // A real win comes first, so that Level 2 is properly reached and there is a value that the
    // lost run could wrongly move.
    start("Level1");
    GameManager::instan->LevelComplete();
    game->frames(2);
    ASSERT_EQ(stored(SavedProgress::kFurthestLevel), 2);
    start("Level2");
    GameManager::instan->GameOver();
    game->waitForCrashPanel();
    game->frames(2);
    ASSERT_TRUE(game->press("Canvas/GameOver/Next"));
    game->frames(2);
    // Shows that Level 3 really started; otherwise an unchanged furthest level would prove
    // nothing.
    ASSERT_EQ(rt().activeSceneName(), "Level3");
    EXPECT_EQ(stored(SavedProgress::kFurthestLevel), 2);

    start("Mainmenu");
    EXPECT_EQ(list().lookOf(2), LevelList::Look::Reached);
    EXPECT_EQ(list().lookOf(3), LevelList::Look::Locked);
    EXPECT_EQ(rt().find("Canvas/Continue/Label")->get<Text>()->text, "Continue: Level 2");
}

TEST_F(ProgressTest, TheMenuContinuesAtTheFurthestLevelAndListsWhatIsDone)
{
    start("Mainmenu");
    rt().store().setInt(SavedProgress::levelDoneKey(1), 1);
    rt().store().setInt(SavedProgress::levelDoneKey(2), 1);
    rt().store().setInt(SavedProgress::kFurthestLevel, 3);
    // Starts the menu again so that it is built from the values just stored.
    start("Mainmenu");
    ASSERT_TRUE(visible("Canvas/Continue"));
    EXPECT_EQ(rt().find("Canvas/Continue/Label")->get<Text>()->text, "Continue: Level 3");

    ASSERT_TRUE(game->press("Canvas/LevelsButton"));
    struct Row {
        int level;
        LevelList::Look look;
        bool pressable;
        bool doneMark;  // a locked level shows its lock mark instead, and a greyed number
    };
    // The rows cover each side of the borders: two done levels, the furthest one, the first locked
    // one after it, and the last level of all.
    for (const Row& r : {Row{1, LevelList::Look::Done, true, true}, Row{2, LevelList::Look::Done, true, true},
                         Row{3, LevelList::Look::Reached, true, false}, Row{4, LevelList::Look::Locked, false, false},
                         Row{10, LevelList::Look::Locked, false, false}}) {
        const std::string path = "Canvas/Levels/Level" + std::to_string(r.level);
        EXPECT_EQ(list().lookOf(r.level), r.look) << path;
        EXPECT_EQ(rt().find(path)->get<Button>()->interactable, r.pressable) << path;
        EXPECT_EQ(visible(path + "/Done"), r.doneMark) << path;
        const bool locked = r.look == LevelList::Look::Locked;
        EXPECT_EQ(visible(path + "/Locked"), locked) << path;
        // Red below 255 means greyed. Comparing with locked checks both ways, so an open level
        // must also keep its full colour.
        EXPECT_EQ(rt().find(path + "/Label")->get<Text>()->color.r < 255, locked) << path;
        EXPECT_EQ(rt().find(path)->get<Button>()->color.r < 255, locked) << path;
    }
    // Has to come before the press on Level 2, which leaves the menu.
    EXPECT_FALSE(game->press("Canvas/Levels/Level4")) << "locked";
    ASSERT_TRUE(game->press("Canvas/Levels/Level2"));
    EXPECT_EQ(rt().activeSceneName(), "Level2");

    start("Mainmenu");
    ASSERT_TRUE(game->press("Canvas/Continue"));
    EXPECT_EQ(rt().activeSceneName(), "Level3");
    start("Mainmenu");
    ASSERT_TRUE(game->press("Canvas/Play"));
    EXPECT_EQ(rt().activeSceneName(), "Level1") << "Play still starts at the beginning";
}

// Continue once counted down from the stored level one scene name at a time:
// 81 s at 2147483647 (or at 2^40, which reads as that), and its label named
// the stored number.
TEST_F(ProgressTest, ASaveFromBeyondTheLastLevelContinuesAtTheLastLevelAndSaysSo)
{
    // Lets the game set up its database first, since the INSERT below expects the settings table.
    // The game is then closed, so the raw connection has the file to itself.
    start("Mainmenu");
    game.reset();
    for (const char* furthest : {"11", "99", "2147483647", "1099511627776"}) {
        // As the file holds it: 2^40 is no 32-bit value the game could write.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((fs::path(dataDir) / "settings.db").c_str(), &raw), SQLITE_OK);
        // The number goes into the statement as text, so SQLite stores 1099511627776 whole; an int
        // could not carry it.
        const std::string sql =
            std::string("INSERT OR REPLACE INTO settings VALUES ('") + SavedProgress::kFurthestLevel + "', " + furthest + ");";
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        // Closed before the next start, so the game opens the file with the write finished.
        sqlite3_close(raw);
        start("Mainmenu");
        EXPECT_EQ(rt().find("Canvas/Continue/Label")->get<Text>()->text, "Continue: Level 10") << furthest;
        ASSERT_TRUE(game->press("Canvas/Continue"));
        EXPECT_EQ(rt().activeSceneName(), "Level10") << furthest;
        // Closes the game again, because the next pass writes to the file directly.
        game.reset();
    }
}

class EndlessBestTest : public ProgressTest {
protected:
    // Raises the run's count by n without dropping a crate, one for each MoveCamera() call. All n
    // calls come before a single frame, so the record may jump several steps at once, as from 0 to
    // 4.
    void countCrates(int n)
    {
        for (int i = 0; i < n; ++i)
            GameManager::instan->MoveCamera();
        game->frames(1);
    }
    std::string label(const std::string& path) { return rt().find(path)->get<Text>()->text; }
};

TEST_F(EndlessBestTest, AFirstRunSetsTheBestWithoutCheering)
{
    start("Endless");
    EXPECT_EQ(label("Canvas/HUD/BestPill/Best"), "Best 0");
    countCrates(4);
    // The best is stored while the run is still going, before GameOver() is called.
    EXPECT_EQ(stored(SavedProgress::kEndlessBest), 4);
    EXPECT_EQ(label("Canvas/HUD/BestPill/Best"), "Best 4");
    EXPECT_FALSE(visible("Canvas/HUD/NewBest")) << "nothing to beat yet";
    GameManager::instan->GameOver();
    game->frames(1);
    EXPECT_EQ(label("Canvas/GameOver/Best"), "Best: 4");
    EXPECT_FALSE(visible("Canvas/GameOver/NewBest"));
}

TEST_F(EndlessBestTest, BeatingTheBestSavesItAtOnceAndSaysSo)
{
    // This first start only provides a store to write to. The second one begins a run with 5 as
    // the best to beat.
    start("Endless");
    rt().store().setInt(SavedProgress::kEndlessBest, 5);
    start("Endless");
    EXPECT_EQ(label("Canvas/HUD/BestPill/Best"), "Best 5");
    countCrates(5);
    EXPECT_FALSE(visible("Canvas/HUD/NewBest")) << "equal is not beaten";
    // The sixth crate is the first to pass the stored 5.
    countCrates(1);
    EXPECT_EQ(stored(SavedProgress::kEndlessBest), 6);
    EXPECT_TRUE(visible("Canvas/HUD/NewBest"));
    // A little over two seconds at 60 frames a second, by which time the message must be gone.
    game->frames(130);
    EXPECT_FALSE(visible("Canvas/HUD/NewBest")) << "a moment, not for the rest of the run";
    // The best keeps rising with each further crate, although the message is not shown again.
    countCrates(1);
    EXPECT_EQ(stored(SavedProgress::kEndlessBest), 7);
    EXPECT_FALSE(visible("Canvas/HUD/NewBest")) << "once per run";
    GameManager::instan->GameOver();
    // The mark checked below sits on the panel, so the panel has to be on show first.
    game->waitForCrashPanel();
    game->frames(1);
    EXPECT_EQ(label("Canvas/GameOver/Best"), "Best: 7");
    EXPECT_TRUE(visible("Canvas/GameOver/NewBest"));
}

TEST_F(EndlessBestTest, AShorterRunKeepsTheBest)
{
    start("Endless");
    rt().store().setInt(SavedProgress::kEndlessBest, 9);
    start("Endless");
    countCrates(3);
    GameManager::instan->GameOver();
    game->frames(1);
    EXPECT_EQ(stored(SavedProgress::kEndlessBest), 9);
    // The panel names the best kept, 9, and not the 3 crates of this run.
    EXPECT_EQ(label("Canvas/GameOver/Best"), "Best: 9");
    EXPECT_FALSE(visible("Canvas/GameOver/NewBest"));
}

TEST_F(EndlessBestTest, TheLongestStreakIsKeptOnlyWhenARunBeatsItAndThePanelShowsTheRun)
{
    start("Endless");
    rt().store().setInt(SavedProgress::kEndlessBestStreak, 6);
    start("Endless");
    // Taken after the second start, since the reference belongs to the game now running and would
    // not outlive another start.
    const PerfectDrops& drops = *PerfectDrops::instance.get();
    // Stopping at two counted crates keeps the streak well under the stored 6.
    playWithBot(*game, 4000, [] { return GameManager::instan->surv >= 2; });
    game->frames(1);
    EXPECT_EQ(stored(SavedProgress::kEndlessBestStreak), 6) << "a streak of at most 2 keeps the stored 6";
    // Carries on with the same run until its streak passes 6. The frame limit may end it sooner,
    // which the ASSERT below would catch.
    playWithBot(*game, 20000, [&] { return drops.bestStreak() > 6; });
    game->frames(1);
    ASSERT_GT(drops.bestStreak(), 6);
    // Compares with the run's own streak and not a fixed 7, as the extra frame is not assumed to
    // leave it there.
    EXPECT_EQ(stored(SavedProgress::kEndlessBestStreak), drops.bestStreak());
    GameManager::instan->GameOver();
    game->frames(1);
    // The panel's line is about this run: its height, then its longest streak.
    EXPECT_EQ(label("Canvas/GameOver/Run"), "Height " + std::to_string(GameManager::instan->surv) + "   Streak " +
                                                std::to_string(drops.bestStreak()));
}

}  // namespace
}  // namespace cs::test
