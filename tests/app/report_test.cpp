#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "app/SaveNotice.h"
#include "level/SavedProgress.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SettingsStore.h"
#include "tests/scenarios/GameRun.h"
#include "tests/platform/OrdinaryUser.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// A headless run of the real game prints one JSON line about the run.
TEST(Report, AHeadlessRunSaysWhatHappenedInOneLine)
{
    resetGameRunWideValues();
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.frames = 700;
    o.tapFrames = {98, 305, 518};  // three crates dropped as they pass over the middle of the ground
    o.report = true;
    o.dataDir = test::ShippedGame::freshDataDir();
    Game game(o);
    ::testing::internal::CaptureStdout();
    const int code = game.run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    resetGameRunWideValues();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out,
              "{\"scene\":\"Level1\",\"frames\":700,\"result\":\"running\",\"counted\":3,\"coins\":9,"
              "\"total_coins\":9,\"saved\":true,\"crates\":4,\"landed\":3,\"crate\":0,\"perfects\":3,"
              "\"best_streak\":3,\"stars\":0,\"seed\":1}\n");
}

// The report names the crate whose copy made the level's boxes.
TEST(Report, SaysWhichCrateTheLevelUsed)
{
    resetGameRunWideValues();
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.frames = 60;
    o.report = true;
    o.dataDir = test::ShippedGame::freshDataDir();
    SettingsStore(o.dataDir + "/settings.db").setInt(SavedProgress::crateKey(5), SavedProgress::Equipped);
    Game game(o);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(game.run(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    resetGameRunWideValues();
    EXPECT_NE(out.find("\"crate\":5,"), std::string::npos) << out;
}

// The bonus round's golden crate is ground, not a crate: before any tap the
// round has made one crate, and it is hanging, not landed.
TEST(Report, CountsOnlyCratesAndNoHangingOneAsLanded)
{
    Options o;
    o.scene = "Bonus";
    o.headless = true;
    o.frames = 90;
    o.report = true;
    o.dataDir = test::ShippedGame::freshDataDir();
    const test::GameOutcome run = test::runGame(o);
    EXPECT_EQ(run.code, 0);
    const std::string& out = run.out;
    EXPECT_NE(out.find("\"crates\":1,\"landed\":0,"), std::string::npos) << out;
}

// The bot lands every crate of Level1 on the centre of the one below: five
// perfects in a row, no crate lost, three stars.
TEST(Report, CountsThePerfectLandingsTheLongestStreakAndTheStars)
{
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.autoplay = true;
    o.report = true;
    o.dataDir = test::ShippedGame::freshDataDir();
    const test::GameOutcome run = test::runGame(o);
    EXPECT_EQ(run.code, 0);
    const std::string& out = run.out;
    EXPECT_NE(out.find("\"result\":\"complete\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"perfects\":5,\"best_streak\":5,\"stars\":3,"), std::string::npos) << out;
}

// A save folder the game cannot write: the report gives the balance the file
// holds, says the run was not saved, and the exit status says so too.
TEST(Report, ARunWhoseWritesNeverReachedTheFileSaysSoAndExitsThree)
{
    namespace fs = std::filesystem;
    const fs::path dir = test::ShippedGame::freshDataDir();
    SettingsStore(dir / "settings.db").setInt(SavedProgress::kTotalCoins, 777);
    { FolderLock made(dir.string()); }  // the lock file of an earlier run
    test::asOrdinaryUser(dir, [&] {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        resetGameRunWideValues();
        Options o;
        o.scene = "Level1";
        o.headless = true;
        o.autoplay = true;
        o.report = true;
        o.dataDir = dir.string();
        Game game(o);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = game.run();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        resetGameRunWideValues();
        EXPECT_EQ(code, 3);
        EXPECT_NE(out.find("\"coins\":15,\"total_coins\":777,\"saved\":false"), std::string::npos) << out;
        // Five coin writes, and four of the player's records: Level1 reached
        // at its start, the first drop, Level1 done with Level2 reached, and
        // its stars.
        EXPECT_NE(err.find("cratestack: 9 write(s) of saved progress did not reach '" + (dir / "settings.db").string()),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("readonly database"), std::string::npos) << "and why: " << err;
        EXPECT_NE(SaveNotice::textFor(game.runtime()).find("not being saved: attempt to write a readonly database"),
                  std::string::npos)
            << "what a window shows the player";
    });
}

}  // namespace
}  // namespace cs
