// What the command line can point at the save: every folder name is a plain
// folder, and no output flag may write over the save or the replay being played.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "app/Game.h"
#include "level/SavedProgress.h"
#include "platform/base/PrefPath.h"
#include "platform/store/SettingsStore.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One shop visit that buys crate 2 (100 coins), headless.
Options purchaseIn(const std::string& dataDir)
{
    Options o;
    o.scene = "Shop";
    o.headless = true;
    o.frames = 40;
    o.presses = {{30, "Canvas/Page1/Crate02/Buy"}};
    o.dataDir = dataDir;
    return o;
}

struct OutputCase {
    const char* name;
    const char* flag;
    const char* target;  // in the data folder; "replay" for the replay being played
    bool viaLink;        // through a symbolic link of another name
};

class OutputOntoAnInput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputOntoAnInput, IsRefusedWithExitTwoAndTheFileIsUntouched)
{
    const OutputCase& c = GetParam();
    const fs::path dir = test::ShippedGame::freshDataDir();
    SettingsStore((dir / "settings.db").string()).setInt(SavedProgress::kTotalCoins, 500);
    const fs::path replay = dir / ".." / (dir.filename().string() + "-run.replay");
    std::ofstream(replay) << "cratestack replay 1\n";
    const fs::path target = std::string(c.target) == "replay" ? replay : dir / c.target;
    if (!fs::exists(target))
        std::ofstream(target) << "kept";
    const std::string before = readAll(target);
    fs::path named = target;
    if (c.viaLink) {
        named = dir / ".." / (dir.filename().string() + "-link.png");
        fs::remove(named);
        fs::create_symlink(target, named);
    }

    Options o = purchaseIn(dir.string());
    if (std::string(c.target) == "replay") {
        o = Options{};
        o.replay = replay.string();
        // A replay's own save folder is the player's: here, one of the test's.
        ::setenv("XDG_DATA_HOME", (dir / "player").c_str(), 1);
    }
    const std::string flag = c.flag;
    (flag == "--log" ? o.logFile : flag == "--record" ? o.record : o.screenshot) = named.string();
    Game game(o);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.run(), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(flag + ": '" + named.string() + "'"), std::string::npos) << err;
    EXPECT_EQ(readAll(target), before);
    EXPECT_EQ(SettingsStore((dir / "settings.db").string()).getInt(SavedProgress::kTotalCoins), 500);
    ::unsetenv("XDG_DATA_HOME");
}

INSTANTIATE_TEST_SUITE_P(SavePaths, OutputOntoAnInput,
                         ::testing::Values(OutputCase{"LogOntoTheSave", "--log", "settings.db", false},
                                           OutputCase{"RecordOntoTheLog", "--record", "settings.db-wal", false},
                                           OutputCase{"ScreenshotOntoTheIndex", "--screenshot", "settings.db-shm", false},
                                           OutputCase{"ScreenshotOntoTheLock", "--screenshot", "settings.lock", false},
                                           OutputCase{"ScreenshotThroughALink", "--screenshot", "settings.db", true},
                                           OutputCase{"LogOntoTheReplayPlayed", "--log", "replay", false},
                                           OutputCase{"ScreenshotOntoTheReplayPlayed", "--screenshot", "replay", false}),
                         [](const auto& param) { return std::string(param.param.name); });

struct FolderName {
    const char* name;
    const char* folder;  // made in a fresh working folder, and given as it is
};

class OddFolderName : public ::testing::TestWithParam<FolderName> {};

// "file:x" once put the lock in file:x/ and the save in x/ (SQLite took the
// name for a URI), so two games, one given x and one file:x, shared a save
// without sharing a lock.
TEST_P(OddFolderName, HoldsTheSaveAndTheLockInThatVeryFolder)
{
    const fs::path work = test::ShippedGame::freshDataDir();
    const fs::path was = fs::current_path();
    fs::current_path(work);
    const std::string folder = GetParam().folder;
    fs::create_directories(folder);
    SettingsStore((work / folder / "settings.db").string()).setInt(SavedProgress::kTotalCoins, 500);

    Game game(purchaseIn(folder));
    const int code = game.run();
    fs::current_path(was);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(work / folder / "settings.lock"));
    SettingsStore saved((work / folder / "settings.db").string());
    EXPECT_EQ(saved.getInt(SavedProgress::kTotalCoins), 400);
    EXPECT_EQ(saved.getInt("BuyCrt2"), 1);
    for (const auto& entry : fs::directory_iterator(work))
        EXPECT_EQ(entry.path().filename().string(), fs::path(folder).begin()->string()) << "made beside the folder";
}

INSTANTIATE_TEST_SUITE_P(SavePaths, OddFolderName,
                         ::testing::Values(FolderName{"ReadAsAUri", "file:x"}, FolderName{"UriSigns", "a?b#c%d"},
                                           FolderName{"UriSignsBelow", "file:a?mode=ro#c%20d/save"},
                                           FolderName{"Unicode", "Spielst\xC3\xA4nde \xF0\x9F\x93\xA6"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct OddSave {
    const char* name;
    void (*make)(const fs::path& file);
    const char* what;
};

class SaveThatIsNoFile : public ::testing::TestWithParam<OddSave> {};

// A FIFO named settings.db once hung the start for ever.
TEST_P(SaveThatIsNoFile, StopsTheStartWithOneLineNamingIt)
{
    const fs::path dir = test::ShippedGame::freshDataDir();
    GetParam().make(dir / "settings.db");
    Options o = purchaseIn(dir.string());
    Game game(o);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.run(), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'" + (dir / "settings.db").string() + "' is " + GetParam().what), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(SavePaths, SaveThatIsNoFile,
                         ::testing::Values(OddSave{"Fifo", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "a FIFO"},
                                           OddSave{"Folder", [](const fs::path& f) { fs::create_directory(f); },
                                                   "a folder"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SavePaths, FoldersTheGameMakesAreThePlayersAloneWhateverTheUmask)
{
    const fs::path top = fs::path(test::ShippedGame::freshDataDir()) / "made";
    const ::mode_t was = ::umask(0);
    Game game(purchaseIn((top / "saves").string()));
    const int code = game.run();
    ::umask(was);
    EXPECT_EQ(code, 0);
    for (const fs::path& folder : {top, top / "saves"})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
}

// The XDG rules: an empty or relative XDG_DATA_HOME is ignored ("" once made
// the game's folder "/cratestack/").
TEST(SavePaths, AnEmptyOrRelativeXdgDataHomeIsIgnored)
{
    const fs::path home = test::ShippedGame::freshDataDir();
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    for (const char* value : {"", "relative/data"}) {
        ::setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(playerDataDir(), (home / ".local/share/cratestack/").string()) << "XDG_DATA_HOME='" << value << "'";
    }
    ::setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    EXPECT_EQ(playerDataDir(), (home / "xdg/cratestack/").string());
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace cs
