// The game with a save file it cannot use: it says so once, keeps the old
// file, and the player still plays and keeps what they earn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

int warningsAbout(const Log& log, const std::string& path)
{
    int n = 0;
    for (const Log::Line& line : log.lines())
        if (line.level == Log::Level::Warning && line.text.find(path) != std::string::npos)
            ++n;
    return n;
}

TEST(BadSaveGame, AGarbledSaveIsSetAsideAndTheLevelIsPlayedAndSaved)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    const fs::path db = fs::path(dir) / "settings.db";
    const std::string junk = "SQLite format 3 -- or so it claims; the rest is noise \x01\x02\x03";
    std::ofstream(db, std::ios::binary) << junk;

    std::string aside;
    {
        test::ShippedGame game("Level1", dir);
        EXPECT_EQ(warningsAbout(game.rt().log(), db.string()), 1);
        aside = game.rt().store().movedAsideTo();
        test::playWithBot(game, 60 * 60);
        ASSERT_TRUE(GameManager::instan);
        EXPECT_EQ(GameManager::instan->surv, 5);
        EXPECT_TRUE(game.rt().store().ok()) << game.rt().store().error();
    }
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
    EXPECT_EQ(SettingsStore(db.string()).getInt(SavedProgress::kTotalCoins), 15);
}

}  // namespace
}  // namespace cs
