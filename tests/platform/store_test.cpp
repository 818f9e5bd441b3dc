/*
 * Runs SettingsStore against real SQLite files in temporary folders. A test first brings a file
 * into some state, such as a clean save, damaged bytes, another program's tables or the log of a
 * killed process, using helpers that write raw bytes or SQL behind the store's back. It then opens
 * a store on that path and checks the values read, the results returned, the warnings collected in
 * a Log and what a second connection or a reopened store finds. The full-disk switch belongs to no
 * single store, so tests that turn it on must turn it off again before they end.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/FullDiskVfs.h"
#include "tests/platform/OrdinaryUser.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// The process id keeps two runs of the test program apart, and remove_all clears what an earlier
// run with the same id left. Calling this twice with one name in the same process wipes the first
// folder, so each caller needs a name of its own.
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
    // The inner scope has destroyed the first store, so these values can come from nowhere but the
    // file.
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
    // Both connections stay open for the whole test, so closing the writer cannot be what makes
    // the value visible.
    SettingsStore writer(db.string());
    SettingsStore reader(db.string());
    writer.setInt("TotalCoins", 3);
    EXPECT_EQ(reader.getInt("TotalCoins"), 3);
}

TEST(SettingsStore, KeysAreDataNeverSql)
{
    SettingsStore store;
    // Pasted into a statement, the quote would end the string literal and the rest would run as
    // SQL. Reading TotalCoins back afterwards shows that the table is still there.
    const std::string nasty = "x'); DROP TABLE settings; --";
    store.setInt(nasty, 9);
    store.setInt("TotalCoins", 4);
    EXPECT_EQ(store.getInt(nasty), 9);
    EXPECT_EQ(store.getInt("TotalCoins"), 4);
}

// A file that cannot be opened reads as an empty string, just like an empty file. Where the
// difference matters, the caller has to check for it separately.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream closes on return, so a store opened next sees all the
// bytes.
void writeAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Goes through SQLite directly, to create tables and values that the store would not write itself.
// It returns void because the ASSERT macros need that; a failed one leaves this function but does
// not stop the calling test.
void runSql(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Copies the warnings logged so far, in log order. A test that goes on using the store must call
// this again to see newer ones.
std::vector<std::string> warnings(const Log& log)
{
    std::vector<std::string> out;
    for (const Log::Line& line : log.lines())
        if (line.level == Log::Level::Warning)
            out.push_back(line.text);
    return out;
}

// A real save with enough keys to span several pages, so that cutting it
// loses pages the header still counts.
std::string realSaveCutInHalf(const fs::path& dir)
{
    // This scratch file lies beside the save under test, so the test that uses it removes it
    // before opening the store.
    const fs::path full = dir / "full.db";
    {
        // The scope closes the store before the file is read. Closing the last connection folds
        // the write-ahead log into the database; without that, the file could lack most of its
        // pages before it is even cut.
        SettingsStore store(full.string());
        for (int i = 0; i < 400; ++i)
            store.setInt("BuyCrt" + std::to_string(i), i);
    }
    const std::string bytes = readAll(full);
    return bytes.substr(0, bytes.size() / 2);
}

// One kind of unusable save. The make function writes it to db and returns the bytes written,
// which the test later compares with the file that was moved aside; dir is there for scratch
// files. It is a plain function pointer, so the lambdas in the table cannot capture anything.
struct BadSave {
    const char* name;
    // Fills the file; returns false when the case needs no file content check.
    std::string (*make)(const fs::path& dir, const fs::path& db);
    // True when the old file must be kept under another name; false when there is nothing worth
    // keeping and a warning is enough.
    bool movedAside;
    const char* why;  // part of the warning
};

const BadSave kBadSaves[] = {
    {"garbage",
     [](const fs::path&, const fs::path& db) {
         // The pattern is fixed, so a failure can be repeated. It starts with the bytes 7, 138, 18
         // (for i = 2: 269 % 251), which cannot be mistaken for the text that opens an SQLite
         // file.
         std::string junk(3000, '\0');
         for (size_t i = 0; i < junk.size(); ++i)
             junk[i] = static_cast<char>((i * 131 + 7) % 251);
         writeAll(db, junk);
         return junk;
     },
     true, "file is not a database"},
    {"truncated",
     [](const fs::path& dir, const fs::path& db) {
         writeAll(db, realSaveCutInHalf(dir));
         return readAll(db);
     },
     true, "malformed"},
    {"another_schema",
     [](const fs::path&, const fs::path& db) {
         // A perfectly valid database, so SQLite itself has no complaint; the tables it holds are
         // what must give it away.
         runSql(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 9);");
         return readAll(db);
     },
     true, "other data, such as 'scores'"},
    {"our_table_other_columns",
     [](const fs::path&, const fs::path& db) {
         // The table's name matches, so a check for the name alone would accept this file.
         runSql(db, "CREATE TABLE settings (name TEXT, amount REAL);");
         return readAll(db);
     },
     true, "columns (name,amount)"},
    {"our_table_without_its_primary_key",
     [](const fs::path&, const fs::path& db) {
         // Names and types of the columns are right here, but without the key SQLite would accept
         // two rows for TotalCoins.
         runSql(db, "CREATE TABLE settings (key TEXT, value INTEGER); INSERT INTO settings VALUES ('TotalCoins', 70);");
         return readAll(db);
     },
     true, "no primary key"},
    // What a power cut could leave with the log's syncs off: the key's index
    // names a key the table does not hold. A quick check passes this file,
    // and a write would then store the key twice.
    {"index_out_of_step_with_its_table",
     [](const fs::path&, const fs::path& db) {
         // A TEXT PRIMARY KEY gets an automatic index on a page of its own, so the key's text is
         // stored twice in the file: once in the table and once in the index.
         runSql(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                    "INSERT INTO settings VALUES ('TotalCoins', 70);");
         std::string bytes = readAll(db);
         const std::size_t pageSize = 4096;
         const std::size_t indexPage = 3;  // after the schema and the table
         // The search starts at byte 8192, past the schema page and the table page, so it finds
         // the index's copy of the key and not the table's.
         const std::size_t at = bytes.find("TotalCoins", (indexPage - 1) * pageSize);
         EXPECT_LT(at, indexPage * pageSize);
         // Changes the last of the ten letters: the index now says TotalCoinz while the table
         // still says TotalCoins. The length stays the same, so the page remains well formed and
         // just the comparison of the two can reveal the damage.
         bytes[at + 9] = 'z';
         writeAll(db, bytes);
         return bytes;
     },
     true, "damaged: row 1 missing from index"},
    {"empty",
     [](const fs::path&, const fs::path& db) {
         // SQLite takes a file of zero bytes for a new database, so it can be filled where it is.
         writeAll(db, "");
         return std::string();
     },
     false, "was empty"},
};

class BadSaveFile : public ::testing::TestWithParam<BadSave> {};

// Runs once per row of kBadSaves: make the file, open a store on it, check the single warning,
// then write and reopen to show that the player can go on saving under the usual path.
TEST_P(BadSaveFile, GivesOneLineKeepsTheOldBytesAsideAndStartsAFreshSave)
{
    const BadSave& c = GetParam();
    const fs::path dir = freshDir(std::string("bad-") + c.name);
    const fs::path db = dir / "settings.db";
    const std::string original = c.make(dir, db);
    // Just the truncated case leaves this file; removing one that is not there is no error.
    fs::remove(dir / "full.db");

    Log log;
    log.setEcho(false);
    {
        SettingsStore store(db.string(), &log);
        // Taken before any read or write, so the warning must come from opening the file.
        const auto lines = warnings(log);
        ASSERT_EQ(lines.size(), 1u) << lines.front();
        EXPECT_NE(lines[0].find(db.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_TRUE(store.ok()) << store.error();
        EXPECT_EQ(store.getInt("TotalCoins"), 0);
        EXPECT_TRUE(store.setInt("TotalCoins", 15));
        if (c.movedAside) {
            ASSERT_FALSE(store.movedAsideTo().empty());
            EXPECT_NE(lines[0].find(store.movedAsideTo()), std::string::npos) << lines[0];
            // Compares with the bytes noted before the store was opened, so any repair or partial
            // write to the old file would show.
            EXPECT_EQ(readAll(store.movedAsideTo()), original) << "the unreadable file must be kept byte for byte";
            EXPECT_NE(store.movedAsideTo().find(".unreadable-20"), std::string::npos) << store.movedAsideTo();
        } else {
            EXPECT_TRUE(store.movedAsideTo().empty());
        }
    }
    // The first store is closed by now, so this also proves that the replacement file is a valid
    // save.
    EXPECT_EQ(SettingsStore(db.string()).getInt("TotalCoins"), 15);
}

// The row's name becomes part of the test's name, where googletest allows letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SettingsStore, BadSaveFile, ::testing::ValuesIn(kBadSaves),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SettingsStore, TwoUnreadableFilesInOneSecondAreBothKept)
{
    const fs::path dir = freshDir("aside-twice");
    const fs::path db = dir / "settings.db";
    // A set, so two rounds that chose the same name would leave one entry, and the later file
    // would have replaced the earlier.
    std::set<std::string> asides;
    for (const char* junk : {"first broken save", "second broken save"}) {
        // Overwrites the fresh save that the previous round's store left at this path when it
        // closed.
        writeAll(db, junk);
        SettingsStore store(db.string());
        asides.insert(store.movedAsideTo());
        EXPECT_EQ(readAll(store.movedAsideTo()), junk);
    }
    EXPECT_EQ(asides.size(), 2u);
}

TEST(SettingsStore, AFullDiskIsReportedOnceKeptInMemoryAndSavedWhenThereIsRoomAgain)
{
    const fs::path db = freshDir("full-disk") / "settings.db";
    Log log;
    log.setEcho(false);
    {
        // This store writes through the VFS that can be told to fail. The stores opened later on
        // the same path use the ordinary one and so show what is really on disk.
        SettingsStore store(db.string(), &log, test::fullDiskVfs());
        ASSERT_TRUE(store.setInt("TotalCoins", 10));

        test::setDiskFull(true);
        EXPECT_FALSE(store.setInt("TotalCoins", 13));
        EXPECT_FALSE(store.setInt("BuyCrt4", 1));
        EXPECT_FALSE(store.ok());
        EXPECT_EQ(store.getInt("TotalCoins"), 13) << "the game goes on with what it wrote";
        EXPECT_EQ(store.getInt("BuyCrt4"), 1);
        // Another connection still reads 10, while the writing store answers 13 from memory.
        EXPECT_EQ(SettingsStore(db.string()).getInt("TotalCoins"), 10) << "nothing half-written reached the file";
        ASSERT_EQ(warnings(log).size(), 1u) << "one line for the whole spell, not one per write";
        EXPECT_NE(warnings(log)[0].find("disk is full"), std::string::npos) << warnings(log)[0];

        test::setDiskFull(false);
        // A write that succeeds takes the waiting values with it: BuyCrt4 goes to the file here,
        // and 16 replaces the 13 that never got there.
        EXPECT_TRUE(store.setInt("TotalCoins", 16));
        EXPECT_TRUE(store.ok());
        // The end of the spell is reported at warning level too, which makes two lines in all.
        EXPECT_EQ(warnings(log).size(), 2u);
    }
    SettingsStore again(db.string());
    EXPECT_EQ(again.getInt("TotalCoins"), 16);
    EXPECT_EQ(again.getInt("BuyCrt4"), 1) << "a value that waited is saved with the next write";
}

TEST(SettingsStore, EntriesListEveryKeyInOrderWithWhatTheGameLastWrote)
{
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(SettingsStore().entries(), Entries{}) << "a fresh save holds nothing";
    const fs::path db = freshDir("entries") / "settings.db";
    Log log;
    log.setEcho(false);
    SettingsStore store(db.string(), &log, test::fullDiskVfs());
    store.setInt("TotalCoins", 10);
    store.setInt("BuyCrt2", 1);
    test::setDiskFull(true);
    store.setInt("TotalCoins", 13);  // waits in memory
    store.setInt("BuyCrt10", 2);
    // The order is that of the characters, not of the numbers: BuyCrt10 comes before BuyCrt2
    // because '1' sorts before '2'. The list merges both sources: BuyCrt2 is in the file, BuyCrt10
    // waits in memory, and for TotalCoins the waiting 13 hides the stored 10.
    EXPECT_EQ(store.entries(), (Entries{{"BuyCrt10", 2}, {"BuyCrt2", 1}, {"TotalCoins", 13}}));
    // Switched off while the store still exists, and so that later tests find a working disk.
    test::setDiskFull(false);
}

struct OddValue {
    const char* name;
    const char* sql;  // the stored value, as SQL
    int readAs;
    const char* shown;  // how the warning quotes it
};

// Integers outside 32 bits read as the nearer bound, fractions lose what follows the point, and
// text or a blob reads as 0. The lower bound is written as a subtraction because 2147483648 does
// not fit an int, so negating it would give a wider type.
const OddValue kOddValues[] = {
    {"TwoToTheForty", "1099511627776", 2147483647, "1099511627776"},
    {"Largest64Bit", "9223372036854775807", 2147483647, "9223372036854775807"},
    {"BelowTheLowerBound", "-2147483649", -2147483647 - 1, "-2147483649"},
    {"Text", "'lots'", 0, "'lots'"},
    {"Fraction", "2.75", 2, "2.75"},
    {"Blob", "x'0102'", 0, "blob of 2 bytes"},
};

class OddStoredValue : public ::testing::TestWithParam<OddValue> {};

TEST_P(OddStoredValue, ReadsAsTheNearest32BitValueIsReportedOnceAndStaysInTheFileUntilWritten)
{
    const OddValue& c = GetParam();
    const fs::path db = freshDir(std::string("odd-") + c.name) / "settings.db";
    { SettingsStore make(db.string()); }
    // The store has just created its own table; the odd value is then put in by SQL, since setInt
    // takes an int and could not store it.
    runSql(db, (std::string("INSERT INTO settings VALUES ('TotalCoins', ") + c.sql + ");").c_str());
    Log log;
    log.setEcho(false);
    {
        SettingsStore store(db.string(), &log);
        EXPECT_EQ(store.getInt("TotalCoins"), c.readAs);
        // The second read must give the same number without adding a second warning.
        EXPECT_EQ(store.getInt("TotalCoins"), c.readAs);
        ASSERT_EQ(warnings(log).size(), 1u) << "once per key, however often it is read";
        EXPECT_NE(warnings(log)[0].find("'TotalCoins'"), std::string::npos) << warnings(log)[0];
        EXPECT_NE(warnings(log)[0].find(c.shown), std::string::npos) << warnings(log)[0];
        EXPECT_TRUE(store.ok()) << "reading is not a failure to save";
    }
    // Looks at the file without the store, whose getInt would hide the stored value behind its
    // 32-bit reading.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // quote() gives the value as an SQL literal, so its type shows as well: text keeps its quotes
    // and a blob its hex form.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT quote(value) FROM settings WHERE key = 'TotalCoins';", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // Copied into a string at once, because finalizing the statement frees the text that SQLite
    // returned.
    const std::string left = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    // SQLite writes the blob prefix as a capital X, so that one row cannot be compared with the
    // SQL that inserted it.
    EXPECT_EQ(left, c.name == std::string("Blob") ? "X'0102'" : c.sql) << "a read changes nothing in the file";

    SettingsStore store(db.string());
    store.setInt("TotalCoins", 5);
    EXPECT_EQ(SettingsStore(db.string()).getInt("TotalCoins"), 5);
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, OddStoredValue, ::testing::ValuesIn(kOddValues),
                         [](const auto& param) { return std::string(param.param.name); });

// A value column declared as text turns every number written into its digits;
// they must read back as the number, or each save there would be lost.
TEST(SettingsStore, ATextValueColumnReadsBackWhatTheGameWrote)
{
    const fs::path db = freshDir("text-column") / "settings.db";
    // The key and the column names are those the store expects, so the file is accepted as it is.
    // The second value has eleven digits and lies above 2147483647.
    runSql(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);"
               "INSERT INTO settings VALUES ('TotalCoins', 'lots'), ('BuyCrt1', '99999999999');");
    Log log;
    log.setEcho(false);
    {
        SettingsStore store(db.string(), &log);
        EXPECT_EQ(store.getInt("TotalCoins"), 0) << "text that is not a number reads as 0";
        EXPECT_EQ(store.getInt("BuyCrt1"), 2147483647) << "digits beyond 32 bits read as the bound";
        // The column turns this 7 into the text '7'. The read below may still be served by the
        // open store, so the reopened one is what proves that the digits come back as a number.
        EXPECT_TRUE(store.setInt("TotalCoins", 7));
        EXPECT_TRUE(store.setInts({{"BuyCrt2", -3}, {"BuyCrt3", 2}}));
        EXPECT_EQ(store.getInt("TotalCoins"), 7);
    }
    SettingsStore reopened(db.string());
    EXPECT_EQ(reopened.getInt("TotalCoins"), 7);
    EXPECT_EQ(reopened.getInt("BuyCrt2"), -3);
    EXPECT_EQ(reopened.getInt("BuyCrt3"), 2);
}

// A game that wrote `values` together and was killed before it closed: the
// file, its write-ahead log and the log's index are left as SQLite had them.
void crashAfterSavingAll(const fs::path& db, const std::vector<std::pair<std::string, int>>& values)
{
    // No store may be open on db in the calling process: an SQLite connection must not be carried
    // across a fork. The child opens its own.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store(db.string());
        store.setInts(values);
        ::_exit(store.ok() ? 0 : 1);  // no destructor: nothing is closed or folded back
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only when the child ended by itself, so that is tested first.
    // Code 0 says that the values were saved before the child stopped.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A clean close would have removed the log, so its presence shows that the values still wait
    // there.
    ASSERT_TRUE(fs::exists(db.string() + "-wal"));
}

void crashAfterSaving(const fs::path& db, int coins) { crashAfterSavingAll(db, {{"TotalCoins", coins}}); }

// A save of 777 coins, closed cleanly: no log beside it.
fs::path saveOf777(const std::string& name)
{
    const fs::path db = freshDir(name) / "settings.db";
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its path is returned.
    SettingsStore(db.string()).setInt("TotalCoins", 777);
    return db;
}

TEST(SettingsStore, TheLogOfAKilledGameIsReplayed)
{
    const fs::path db = freshDir("own-wal") / "settings.db";
    // This puts 10 in the database file itself; the killed child then leaves 25 in the log alone.
    // Reading 25 therefore means that the log was replayed.
    SettingsStore(db.string()).setInt("TotalCoins", 10);
    crashAfterSaving(db, 25);
    Log log;
    log.setEcho(false);
    SettingsStore store(db.string(), &log);
    EXPECT_EQ(store.getInt("TotalCoins"), 25);
    EXPECT_TRUE(warnings(log).empty()) << warnings(log)[0];
    EXPECT_TRUE(store.movedAsideTo().empty());
}

// SQLite never syncs the log's index (-shm): after a power cut it can be
// gone, zeros, or an older run's. None of that makes our own log foreign.
struct IndexAfterPowerCut {
    const char* name;
    // Damages the files left by the second killed run. It is also given the index saved from the
    // first one, for the case that puts an outdated index back.
    std::function<void(const fs::path& db, const std::string& olderIndex)> spoil;
    int coins = 400;  // the purchase, whole
    int crate = 1;
};

class LogOfAKilledPurchase : public ::testing::TestWithParam<IndexAfterPowerCut> {};

// The file goes through 500 (closed), 480 (killed, then folded in by a clean open and close) and
// 400 with a crate (killed). At the end the database holds 480, and the purchase exists in the new
// log alone.
TEST_P(LogOfAKilledPurchase, IsReplayedWhateverItsIndexHolds)
{
    const fs::path db = freshDir(std::string("index-") + GetParam().name) / "settings.db";
    SettingsStore(db.string()).setInt("TotalCoins", 500);
    crashAfterSavingAll(db, {{"TotalCoins", 480}});
    // Has to be read now, because the clean open and close that follows removes this run's log and
    // index.
    const std::string olderIndex = readAll(db.string() + "-shm");
    {
        SettingsStore(db.string()).getInt("TotalCoins");  // a clean start and exit: the log starts over next time
    }
    crashAfterSavingAll(db, {{"TotalCoins", 400}, {"BuyCrt2", 1}});
    ASSERT_TRUE(fs::exists(db.string() + "-shm"));
    GetParam().spoil(db, olderIndex);

    Log log;
    log.setEcho(false);
    SettingsStore store(db.string(), &log);
    EXPECT_EQ(store.getInt("TotalCoins"), GetParam().coins);
    EXPECT_EQ(store.getInt("BuyCrt2"), GetParam().crate);
    EXPECT_TRUE(warnings(log).empty()) << warnings(log)[0];
    EXPECT_TRUE(store.movedAsideTo().empty()) << store.movedAsideTo();
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, LogOfAKilledPurchase,
    ::testing::Values(
        IndexAfterPowerCut{"Gone", [](const fs::path& db, const std::string&) { fs::remove(db.string() + "-shm"); }},
        IndexAfterPowerCut{"Zeros",
                           [](const fs::path& db, const std::string&) {
                               writeAll(db.string() + "-shm", std::string(32 * 1024, '\0'));
                           }},
        IndexAfterPowerCut{"AnOlderRuns",
                           [](const fs::path& db, const std::string& older) { writeAll(db.string() + "-shm", older); }},
        // The cut came after the new log's header, before its first frame: the
        // purchase is not there at all, and the save before it is.
        IndexAfterPowerCut{"LogHeaderOnly",
                           [](const fs::path& db, const std::string&) {
                               // The header of an SQLite log is 32 bytes long, so this keeps the
                               // header and drops every frame. The database file already holds
                               // 480, which is what must be read, with no crate.
                               fs::resize_file(db.string() + "-wal", 32);
                               fs::remove(db.string() + "-shm");
                           },
                           480, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// Puts the log of a database of 1024-byte pages beside `db`.
void copyLogOfOtherPages(const fs::path& db, const std::string& name)
{
    const fs::path other = freshDir(name) / "other.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &raw), SQLITE_OK);
    // The page size has to be set first: SQLite cannot change it once the database is in WAL mode.
    // The later statements then give the log some frames of 1024-byte pages.
    ASSERT_EQ(sqlite3_exec(raw,
                           "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT);"
                           "INSERT INTO scores VALUES ('ann');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the other database is still open, because its last close would fold the log
    // back and delete it. Overwriting is needed when db already has a log of its own.
    fs::copy_file(other.string() + "-wal", db.string() + "-wal", fs::copy_options::overwrite_existing);
    sqlite3_close(raw);
}

TEST(SettingsStore, AForeignLogInAFolderThatCannotBeWrittenIsNotReadEither)
{
    const fs::path db = saveOf777("foreign-read-only");
    // The 800 exists in the log alone and is lost when that log is overwritten, so 777 from the
    // database file is the right answer below.
    crashAfterSaving(db, 800);  // our own log and index, then another database's log over ours
    copyLogOfOtherPages(db, "other-read-only");
    const fs::path dir = db.parent_path();
    // Permission bits do not hold back root, so the body has to run as a user whom they do stop.
    test::asOrdinaryUser(dir, [&] {
        // Files in the folder can still be opened, but none can be created, renamed or removed, so
        // the foreign log has to stay where it is.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        Log log;
        log.setEcho(false);
        SettingsStore store(db.string(), &log);
        EXPECT_EQ(store.getInt("TotalCoins"), 777);
        ASSERT_EQ(warnings(log).size(), 1u);
        EXPECT_NE(warnings(log)[0].find("not its own (its pages are 1024 bytes, the database's 4096) and cannot be "
                                        "moved aside"),
                  std::string::npos)
            << warnings(log)[0];
        EXPECT_FALSE(store.setInt("TotalCoins", 790));
        EXPECT_EQ(store.getInt("TotalCoins"), 790);
    });
}

TEST(SettingsStore, ALogOfADatabaseWithOtherPagesIsNotReplayed)
{
    const fs::path db = saveOf777("foreign-pages");
    copyLogOfOtherPages(db, "other-pages");

    Log log;
    log.setEcho(false);
    SettingsStore store(db.string(), &log);
    EXPECT_EQ(store.getInt("TotalCoins"), 777);
    ASSERT_EQ(warnings(log).size(), 1u);
    EXPECT_NE(warnings(log)[0].find("its pages are 1024 bytes"), std::string::npos) << warnings(log)[0];
}

// A log that passes the header checks but brings in another database's tables
// is not the file's own: it is set aside with the file as it was, and the
// file is read without it.
TEST(SettingsStore, ALogThatBringsInOtherTablesIsSetAsideAndTheSaveReadWithoutIt)
{
    const fs::path db = saveOf777("replacing-log");
    // Noted before the other program writes, to compare later with the copy that is set aside.
    const std::string original = readAll(db);
    const fs::path dir = db.parent_path();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {  // someone else's program writes its table into our save, and is killed
        sqlite3* raw = nullptr;
        // WAL mode is recorded in the database file, so this plain connection uses it too: the new
        // table goes to the log, and the killed child leaves the main file as it was.
        sqlite3_open(db.c_str(), &raw);
        const int rc = sqlite3_exec(raw, "CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES ('ann');", nullptr,
                                    nullptr, nullptr);
        ::_exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Read before the store opens, because the store moves the log away.
    const std::string foreignLog = readAll(db.string() + "-wal");
    ASSERT_FALSE(foreignLog.empty());

    Log log;
    log.setEcho(false);
    {
        SettingsStore store(db.string(), &log);
        EXPECT_EQ(store.getInt("TotalCoins"), 777);
        ASSERT_EQ(warnings(log).size(), 1u);
        EXPECT_NE(warnings(log)[0].find("with it the saved progress cannot be read: it holds other data, such as "
                                        "'scores'"),
                  std::string::npos)
            << warnings(log)[0];
        const std::string aside = store.movedAsideTo();
        ASSERT_NE(aside.find(".foreign-wal-20"), std::string::npos) << aside;
        EXPECT_EQ(readAll(aside), foreignLog);
        // The name of the log set aside is that of the kept save plus four characters, so cutting
        // those off gives the save.
        EXPECT_EQ(readAll(aside.substr(0, aside.size() - 4)), original) << "the save as it was, beside the log";
        EXPECT_TRUE(store.setInt("TotalCoins", 780));
    }
    EXPECT_EQ(SettingsStore(db.string()).getInt("TotalCoins"), 780);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".opening-"), std::string::npos) << "a working copy left behind";
}

std::vector<std::pair<std::string, int>> manyKeys(int value)
{
    std::vector<std::pair<std::string, int>> values;
    for (int i = 0; i < 300; ++i)  // several pages, so one transaction is several writes
        values.emplace_back("Key" + std::to_string(i), value);
    return values;
}

// Lets the disk fill after 0 writes, then 1, then 2, until the transaction fits. Each failed
// attempt must leave every key at 1, which is also the starting point of the next; the one that
// succeeds must leave every key at 2.
TEST(SettingsStore, SeveralValuesWrittenTogetherReachTheFileAllOrNone)
{
    const fs::path db = freshDir("atomic") / "settings.db";
    {
        SettingsStore store(db.string());
        ASSERT_TRUE(store.setInts(manyKeys(1)));
    }
    Log log;
    log.setEcho(false);
    bool landed = false;
    // The limit of 200 turns a write that never succeeds into a failed test instead of an endless
    // loop.
    for (int writes = 0; !landed && writes < 200; ++writes) {
        {
            // The scope closes this store while the disk is still full, so the values waiting in
            // memory get no later chance to land and blur the result.
            SettingsStore store(db.string(), &log, test::fullDiskVfs());
            // Set once the store is open, so that opening the file does not use up the count.
            test::setDiskFullAfter(writes);
            landed = store.setInts(manyKeys(2));
            EXPECT_EQ(store.getInt("Key299"), 2) << "the game goes on with what it wrote";
        }
        test::setDiskFull(false);
        SettingsStore reader(db.string());
        // One key serves as the reference; if all the others equal it, the transaction was not
        // split.
        const int first = reader.getInt("Key0");
        EXPECT_EQ(first, landed ? 2 : 1) << "disk full after " << writes << " writes";
        for (const auto& [key, unused] : manyKeys(0))
            ASSERT_EQ(reader.getInt(key), first) << key << " differs, disk full after " << writes << " writes";
    }
    EXPECT_TRUE(landed) << "the write never got through";
}

TEST(SettingsStore, ValuesWrittenTogetherWaitTogetherWhenTheDiskIsFull)
{
    const fs::path db = freshDir("atomic-wait") / "settings.db";
    Log log;
    log.setEcho(false);
    {
        SettingsStore store(db.string(), &log, test::fullDiskVfs());
        ASSERT_TRUE(store.setInts({{"TotalCoins", 500}}));
        test::setDiskFull(true);
        EXPECT_FALSE(store.setInts({{"TotalCoins", 400}, {"BuyCrt2", 1}}));
        EXPECT_EQ(store.getInt("TotalCoins"), 400);
        EXPECT_EQ(store.getInt("BuyCrt2"), 1);
        // A second connection, opened during the spell, must see both old values: 500 coins and no
        // crate.
        SettingsStore reader(db.string());
        EXPECT_EQ(reader.getInt("TotalCoins"), 500);
        EXPECT_EQ(reader.getInt("BuyCrt2"), 0);
        test::setDiskFull(false);
        // Writes what is waiting without needing a new value to trigger it.
        EXPECT_TRUE(store.flush());
    }
    SettingsStore again(db.string());
    EXPECT_EQ(again.getInt("TotalCoins"), 400);
    EXPECT_EQ(again.getInt("BuyCrt2"), 1);
}

TEST(SettingsStore, SavesAreLoggedOnlyOnceTheyAreInTheFile)
{
    const fs::path db = freshDir("logged") / "settings.db";
    Log log;
    log.setEcho(false);
    SettingsStore store(db.string(), &log, test::fullDiskVfs());
    store.setInt("TotalCoins", 3);
    test::setDiskFull(true);
    // This value waits in memory, so the log must stay silent about it until flush() has put it in
    // the file.
    store.setInt("TotalCoins", 6);
    test::setDiskFull(false);
    EXPECT_TRUE(log.contains("saved TotalCoins = 3"));
    EXPECT_FALSE(log.contains("saved TotalCoins = 6"));
    store.flush();
    EXPECT_TRUE(log.contains("saved TotalCoins = 6"));
}

TEST(SettingsStore, TheWriteAheadLogIsFoldedBackWhileTheGameWrites)
{
    // Without checkpoints every save adds two pages to the log for good. The
    // game saves in bursts (a crate, a purchase), with time between them.
    const fs::path db = freshDir("checkpoint") / "settings.db";
    SettingsStore store(db.string());
    int coins = 0;
    for (int burst = 0; burst < 10; ++burst) {
        for (int i = 0; i < 250; ++i)
            store.setInt("TotalCoins", ++coins);
        // Gives the store a pause in which to fold the log back.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Measured with the store open, since closing would remove the log. A checkpoint does not
    // shrink the file but lets later writes reuse it from the start, so its size tells how far it
    // ever grew.
    const auto walBytes = fs::file_size(db.string() + "-wal");
    // 2500 saves of two 4096-byte pages would come to 20,480,000 bytes; the log must stay below a
    // third of that, about 6.8 million.
    EXPECT_LT(walBytes, 2500u * 2 * 4096 / 3) << "the log has not been checkpointed";
    EXPECT_EQ(store.getInt("TotalCoins"), 2500);
}

TEST(SettingsStore, AReadOnlyFolderKeepsTheSavedProgressReadableAndRetriesTheWrites)
{
    const fs::path dir = freshDir("read-only");
    const fs::path db = dir / "settings.db";
    {
        SettingsStore before(db.string());
        before.setInt("TotalCoins", 40);
    }
    const std::string saved = readAll(db);
    test::asOrdinaryUser(dir, [&] {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        Log log;
        log.setEcho(false);
        SettingsStore store(db.string(), &log);
        ASSERT_EQ(warnings(log).size(), 1u);
        EXPECT_NE(warnings(log)[0].find("kept in memory and saving is retried"), std::string::npos) << warnings(log)[0];
        EXPECT_FALSE(store.ok());
        EXPECT_EQ(store.getInt("TotalCoins"), 40) << "what was saved before is still the player's";
        EXPECT_FALSE(store.setInt("TotalCoins", 43)) << "a write that cannot land must not claim it did";
        EXPECT_EQ(store.getInt("TotalCoins"), 43);
        EXPECT_EQ(readAll(db), saved);

        // The same store object stays in use, so the write that follows also shows that it
        // recovers without being reopened. It takes the waiting 43 coins to the file along with
        // BuyCrt2.
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_TRUE(store.setInt("BuyCrt2", 1));
        EXPECT_TRUE(store.ok());
        EXPECT_EQ(SettingsStore(db.string()).getInt("TotalCoins"), 43);
    });
}

}  // namespace
}  // namespace cs
