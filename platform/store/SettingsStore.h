#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cs {

class Log;
class OriginalSave;
class WalCheckpointer;

// The player's stored settings: integers by key, 0 when absent. Backed by an
// SQLite database; a write is committed to the file before setInt() returns.
//
// Progress is never thrown away. A file that cannot be read as our database is
// renamed aside with a timestamp and a fresh one is started. A write that does
// not reach the file (full disk, read-only folder) is kept in memory, still
// read back by getInt(), reported once, and retried with every later write and
// on close. A stored value that is not a 32-bit integer is reported once and
// read as the nearest one (text as 0); the file keeps it until it is written.
class SettingsStore {
public:
    // Opens (or creates) the database file; an empty path keeps everything in
    // memory. Problems go to `log` as warnings and each save as a debug line;
    // `vfs` names an SQLite VFS (empty: the system's own).
    explicit SettingsStore(const std::string& path = "", Log* log = nullptr, const std::string& vfs = "");
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // True while everything written so far is in the file.
    bool ok() const { return writable_ && pending_.empty() && error_.empty(); }
    const std::string& error() const { return error_; }  // the latest problem, empty when none
    const std::string& path() const { return path_; }
    // Where an unreadable file (or a log that was not its own) was moved at
    // open; empty when nothing was.
    const std::string& movedAsideTo() const { return movedAside_; }

    // What the game last wrote under `key` (also when it is still waiting).
    int getInt(const std::string& key) const;
    // What the file holds under `key`, leaving out anything still waiting.
    int getStoredInt(const std::string& key) const;
    // Every key and what getInt() gives for it, in key order: what a replay
    // starts from.
    std::vector<std::pair<std::string, int>> entries() const;
    // Returns whether the value (and anything still waiting) reached the file.
    bool setInt(const std::string& key, int value);
    // Writes every value in one transaction: the file holds all of them or
    // none. For one action that changes several keys (a purchase). Returns
    // and waits like setInt(): what does not reach the file waits, together.
    bool setInts(const std::vector<std::pair<std::string, int>>& values);
    // Tries again to write what is waiting; true when nothing is left waiting.
    bool flush();
    // Folds the log into the file and syncs both to the disk, so that a power
    // cut after it loses nothing (at exit). False, with error(), when a write
    // is still waiting or the disk refused the sync.
    bool syncToDisk();
    // True when every write so far has reached the file.
    bool allSaved() const { return pending_.empty(); }
    // The writes (setInt and setInts calls) since the file last took
    // everything: lost if nothing gets through before the store closes.
    int unsavedWrites() const { return unsavedWrites_; }

private:
    enum class OpenResult { Opened, Unreadable, Unwritable };
    void openOrRecover();
    bool setForeignLogAside(OriginalSave& original, const std::string& why);
    OpenResult tryOpen(std::string& why, OriginalSave& original);
    bool openConnection(std::string& why);
    OpenResult checkContents(std::string& why);
    void openForReading();
    bool prepareStatements();
    bool writePending();
    void closeDb();
    int readValue(const std::string& key, sqlite3_stmt* row) const;
    void reportOddValue(const std::string& key, const std::string& stored, int readAs, const char* what) const;
    void report(const std::string& text) const;

    std::string path_;
    std::string vfs_;
    Log* log_ = nullptr;
    sqlite3* db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::map<std::string, int> pending_;  // written by the game, not yet in the file
    std::string error_;
    std::string movedAside_;
    bool writable_ = false;
    bool failing_ = false;  // a failure has been reported and not yet cleared
    int commitsSinceCheckpoint_ = 0;
    int unsavedWrites_ = 0;
    mutable std::set<std::string> oddValuesReported_;  // keys whose stored value was not a 32-bit integer
};

}  // namespace cs
