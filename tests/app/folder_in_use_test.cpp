// A second game on a data folder that a first one is using leaves it alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "level/SavedProgress.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SettingsStore.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

TEST(FolderInUse, ASecondGameExitsWithOneLineNamingTheFolderAndNeverTouchesTheSave)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    const fs::path db = fs::path(dir) / "settings.db";
    SettingsStore(db.string()).setInt(SavedProgress::kTotalCoins, 70);
    const auto stamp = fs::last_write_time(db);
    const auto size = fs::file_size(db);

    FolderLock first(dir);  // as the first game holds it
    ASSERT_EQ(first.state(), FolderLock::State::Held);
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.autoplay = true;
    o.report = true;
    o.dataDir = dir;
    Game second(o);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(second.run(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no report of a run that did not happen";
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("'" + dir + "'"), std::string::npos) << err;
    EXPECT_EQ(fs::last_write_time(db), stamp);
    EXPECT_EQ(fs::file_size(db), size);
    EXPECT_FALSE(fs::exists(db.string() + "-wal")) << "the save was opened";
}

// A lock that cannot be taken in a folder the game can write is no lock: the
// game says so in one line and never opens the save.
TEST(FolderInUse, ALockThatCannotBeTakenStopsTheGameWithOneLineNamingIt)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    const fs::path db = fs::path(dir) / "settings.db";
    SettingsStore(db.string()).setInt(SavedProgress::kTotalCoins, 70);
    const fs::path lock = fs::path(dir) / FolderLock::kFileName;
    fs::create_directory(lock);
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.frames = 5;
    o.dataDir = dir;
    Game game(o);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.run(), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("'" + lock.string() + "'"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(db.string() + "-wal")) << "the save was opened";
}

}  // namespace
}  // namespace cs
