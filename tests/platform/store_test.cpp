#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/SettingsStore.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("cratestack-store-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(SettingsStore, AbsentKeysReadZeroAndWritesSurviveCloseAndReopen)
{
    const fs::path db = freshDir("reopen") / "settings.db";
    {
        SettingsStore store(db.string());
        ASSERT_TRUE(store.ok()) << store.error();
        EXPECT_EQ(store.getInt("TotalCoins"), 0);
        store.setInt("TotalCoins", 53);
        store.setInt("BuyCrt1", 1);
        store.setInt("BuyCrt1", 2);  // overwrite, not a second row
        store.setInt("Negative", -7);
    }
    SettingsStore again(db.string());
    EXPECT_EQ(again.getInt("TotalCoins"), 53);
    EXPECT_EQ(again.getInt("BuyCrt1"), 2);
    EXPECT_EQ(again.getInt("Negative"), -7);
    EXPECT_EQ(again.getInt("buycrt1"), 0);  // keys are case-sensitive
}

TEST(SettingsStore, AWriteIsVisibleToAnotherConnectionAtOnce)
{
    // Committed before set() returns: a second reader sees it without any flush.
    const fs::path db = freshDir("commit") / "settings.db";
    SettingsStore writer(db.string());
    SettingsStore reader(db.string());
    writer.setInt("TotalCoins", 3);
    EXPECT_EQ(reader.getInt("TotalCoins"), 3);
}

TEST(SettingsStore, KeysAreDataNeverSql)
{
    SettingsStore store;
    const std::string nasty = "x'); DROP TABLE settings; --";
    store.setInt(nasty, 9);
    store.setInt("TotalCoins", 4);
    EXPECT_EQ(store.getInt(nasty), 9);
    EXPECT_EQ(store.getInt("TotalCoins"), 4);
}

TEST(SettingsStore, ACorruptFileIsReportedAndLeftUntouched)
{
    const fs::path db = freshDir("corrupt") / "settings.db";
    const std::string junk = "this is not a database, but it may be somebody's only copy of it";
    {
        std::ofstream out(db, std::ios::binary);
        out << junk;
    }
    SettingsStore store(db.string());
    EXPECT_FALSE(store.ok());
    EXPECT_FALSE(store.error().empty());
    // Still usable for this run, in memory.
    store.setInt("TotalCoins", 12);
    EXPECT_EQ(store.getInt("TotalCoins"), 12);
    std::ifstream in(db, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, junk);
}

}  // namespace
}  // namespace cs
