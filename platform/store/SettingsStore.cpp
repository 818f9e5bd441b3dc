#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/recovery/ForeignWal.h"
#include "platform/recovery/OriginalSave.h"
#include "platform/recovery/SaveContents.h"
#include "platform/store/WalCheckpointer.h"

namespace cs {

namespace {

namespace fs = std::filesystem;

// Checkpoints copy the log back into the file; every 200 saves keeps the log
// small without syncing the disk often.
constexpr int kCommitsPerCheckpoint = 200;

// `path` as SQLite must be given it to take it as a plain file name: Debian's
// SQLite reads a name that starts with "file:" as a URI (with its own folder,
// ?options and %-escapes), so "file:x" would open "x".
std::string plainPath(const std::string& path)
{
    return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

// Whether a log of the last run lies beside the file.
bool hasLog(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::file_size(path + "-wal", ec) > 0 && !ec;
}

std::string realAsText(double value)
{
    char text[64];
    sqlite3_snprintf(sizeof text, text, "%!.15g", value);
    return text;
}

}  // namespace

struct SettingsStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    ~Statements()
    {
        sqlite3_finalize(get);
        sqlite3_finalize(put);
    }
};

SettingsStore::SettingsStore(const std::string& path, Log* log, const std::string& vfs)
    : path_(path), vfs_(vfs), log_(log)
{
    openOrRecover();
}

SettingsStore::~SettingsStore()
{
    if (!flush())
        report("could not save " + std::to_string(pending_.size()) + " value(s) in '" + path_ + "' before closing (" +
               error_ + "); they are lost");
    closeDb();
}

void SettingsStore::openOrRecover()
{
    std::error_code ec;
    const bool wasEmpty = !path_.empty() && fs::exists(path_, ec) && fs::file_size(path_, ec) == 0;
    OriginalSave original(path_);
    std::string why;
    OpenResult result = tryOpen(why, original);
    if (result == OpenResult::Unreadable) {
        closeDb();
        std::string moveError;
        movedAside_ = original.moveAside("unreadable", moveError);
        if (movedAside_.empty()) {
            error_ = why;
            failing_ = true;
            report("the saved progress in '" + path_ + "' cannot be read (" + why + ") nor moved aside (" + moveError +
                   "); it is left as it is and this run's progress is kept in memory");
            return;
        }
        report("the saved progress in '" + path_ + "' cannot be read (" + why + "); it was moved aside to '" +
               movedAside_ + "' and the game starts with fresh progress");
        result = tryOpen(why, original);
    } else if (result == OpenResult::Opened && wasEmpty) {
        report("the saved progress file '" + path_ + "' was empty; the game starts with fresh progress");
    }
    if (result != OpenResult::Opened) {
        error_ = why;
        failing_ = true;
        report("cannot write the saved progress in '" + path_ + "' (" + why +
               "); this run's progress is kept in memory and saving is retried");
        openForReading();
    }
}

// A log that is not the file's own is never replayed: it could replace the
// saved progress with another database's.
bool SettingsStore::setForeignLogAside(OriginalSave& original, const std::string& why)
{
    std::string moveError;
    const std::string aside = original.moveLogAside("foreign-wal", moveError);
    if (aside.empty())
        return false;
    movedAside_ = aside + "-wal";
    report("the write-ahead log '" + path_ + "-wal' is not this database's (" + why + "); it was moved aside to '" +
           movedAside_ + "'" + (fs::exists(aside) ? " (with a copy of the database as it was, '" + aside + "')" : "") +
           " and the saved progress is read without it");
    return true;
}

SettingsStore::OpenResult SettingsStore::tryOpen(std::string& why, OriginalSave& original)
{
    closeDb();
    if (const std::string foreign = path_.empty() ? "" : whyWalIsForeign(path_);
        !foreign.empty() && !setForeignLogAside(original, foreign)) {
        why = "its write-ahead log is not its own (" + foreign + ") and cannot be moved aside";
        return OpenResult::Unwritable;
    }
    if (!openConnection(why))
        return OpenResult::Unwritable;
    OpenResult contents = checkContents(why);
    if (contents == OpenResult::Unreadable && hasLog(path_)) {
        // Replayed, the log leaves a file that is not our intact database,
        // while the file may be fine without it: the log is not the file's own.
        // The file is untouched so far (no checkpoint on close, see
        // openConnection()), so it can be read without the log.
        const std::string withLog = why;
        closeDb();
        if (!setForeignLogAside(original, "with it the saved progress cannot be read: " + withLog)) {
            why = "its write-ahead log makes it unreadable (" + withLog + ") and cannot be moved aside";
            return OpenResult::Unwritable;
        }
        if (!openConnection(why))
            return OpenResult::Unwritable;
        contents = checkContents(why);
    }
    if (contents != OpenResult::Opened) {
        closeDb();
        return contents;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
#ifdef __EMSCRIPTEN__
    // In a browser page the file lives in memory and lasts only as the copy
    // the page makes to IndexedDB between frames, so no transaction is ever
    // half-way in a lasting copy: the rollback journal can stay in memory too
    // (journal_mode=MEMORY), and syncing to the memory "disk" buys nothing.
    // Not WAL: its index needs shared memory, which the page's file system
    // cannot map, its checkpoints would want a thread the page does not have,
    // and the log and the file would be two files that a copy could catch out
    // of step. Each commit is one rewrite of the file; nothing to checkpoint.
    const char* setup =
        "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    constexpr bool kCheckpointThread = false;
#else
    // WAL keeps a write a short append that survives a crash. NORMAL: a
    // commit does not wait for the disk, and a power cut can lose the commits
    // since the last checkpoint, but never leaves a damaged file. It still
    // syncs the log's header when the log starts over after a checkpoint (once
    // per kCommitsPerCheckpoint saves): without that sync, a write of the new
    // log that reaches the disk before its header can damage the file (SQLite
    // ticket ff5be73dee). The checkpoints, which sync the log and then the
    // file, run on their own thread.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
    constexpr bool kCheckpointThread = true;
#endif
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly || sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK || !prepareStatements()) {
        why = readOnly ? "the file is read-only" : sqlite3_errmsg(db_);
        closeDb();
        return OpenResult::Unwritable;
    }
    writable_ = true;
    if (kCheckpointThread && !path_.empty())
        checkpointer_ = std::make_unique<WalCheckpointer>(plainPath(path_), vfs_);
    return OpenResult::Opened;
}

// Opens the file for reading and writing. Until the contents have passed
// their check, closing does not fold the log into the file: a log that turns
// out not to be the file's own must leave the file as it was.
bool SettingsStore::openConnection(std::string& why)
{
    const std::string target = path_.empty() ? ":memory:" : plainPath(path_);
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs) != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        closeDb();
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 200);
    return true;
}

// In a folder we cannot write, the progress already saved can still be read.
void SettingsStore::openForReading()
{
    std::string uri = "file:";
    for (char c : path_) {
        if (c == '%' || c == '?' || c == '#')
            uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
        else
            uri += c;
    }
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    // immutable: no lock or shared-memory file, which a read-only folder cannot
    // hold, and no log either, so a log that is not the file's own is not read.
    const bool foreignLog = !whyWalIsForeign(path_).empty();
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        if (foreignLog && std::string_view(mode) == "?mode=ro")
            continue;
        std::string why;
        if (sqlite3_open_v2((uri + mode).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs) == SQLITE_OK &&
            checkContents(why) == OpenResult::Opened && prepareStatements())
            return;
        closeDb();
    }
}

// A file we can open but that is not our database must not be written over.
SettingsStore::OpenResult SettingsStore::checkContents(std::string& why)
{
    switch (checkSaveContents(db_, why)) {
    case SaveCheck::Ours:
        return OpenResult::Opened;
    case SaveCheck::NotOurs:
        return OpenResult::Unreadable;
    case SaveCheck::CannotTell:
        break;
    }
    return OpenResult::Unwritable;
}

bool SettingsStore::prepareStatements()
{
    statements_ = std::make_unique<Statements>();
    return sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1;", -1, &statements_->get, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                              -1, &statements_->put, nullptr) == SQLITE_OK;
}

void SettingsStore::closeDb()
{
    checkpointer_.reset();  // before the last connection closes and folds the log in
    statements_.reset();
    writable_ = false;
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

int SettingsStore::getInt(const std::string& key) const
{
    if (auto waiting = pending_.find(key); waiting != pending_.end())
        return waiting->second;
    return getStoredInt(key);
}

int SettingsStore::getStoredInt(const std::string& key) const
{
    if (!statements_)
        return 0;
    sqlite3_stmt* s = statements_->get;
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int value = 0;
    if (sqlite3_step(s) == SQLITE_ROW)
        value = readValue(key, s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return value;
}

// The whole of `text` as a decimal integer (an optional sign, then digits that
// fit 64 bits); nothing for anything else, such as "lots", "7 " or "0x10".
static std::optional<sqlite3_int64> decimalInteger(const char* text)
{
    const std::string_view digits(text);
    sqlite3_int64 number = 0;
    const char* first = digits.data() + (!digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0);
    const char* last = digits.data() + digits.size();
    if (first == last || *first == '-' || *first == '+')
        return std::nullopt;
    const auto [end, error] = std::from_chars(digits[0] == '+' ? first : digits.data(), last, number);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return number;
}

// The game writes only 32-bit integers, but the file may hold anything (a hand
// edit, another program). A whole number beyond 32 bits reads as the nearest
// bound, so a huge balance stays huge rather than being cut to its low bits;
// a fraction as its whole part; text and anything else as 0, as an absent key.
// Each key is reported once; the file keeps the value until the game writes it.
int SettingsStore::readValue(const std::string& key, sqlite3_stmt* s) const
{
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    const int type = sqlite3_column_type(s, 0);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 stored = sqlite3_column_int64(s, 0);
        const int value = static_cast<int>(std::clamp<sqlite3_int64>(stored, lowest, highest));
        if (value != stored)
            reportOddValue(key, std::to_string(stored), value, "outside the 32-bit range");
        return value;
    }
    if (type == SQLITE_FLOAT) {
        const double stored = sqlite3_column_double(s, 0);
        const int value = std::isnan(stored) ? 0 : static_cast<int>(std::clamp<double>(std::trunc(stored), lowest, highest));
        reportOddValue(key, realAsText(stored), value, "not a whole number");
        return value;
    }
    if (type == SQLITE_NULL)
        return 0;
    const unsigned char* text = sqlite3_column_text(s, 0);
    // A value column declared as text (an older or hand-made table) stores
    // every number the game writes as its decimal digits: those read as the
    // number, or the game would lose each value it saves there.
    if (type == SQLITE_TEXT && text) {
        if (const std::optional<sqlite3_int64> number = decimalInteger(reinterpret_cast<const char*>(text))) {
            const int value = static_cast<int>(std::clamp<sqlite3_int64>(*number, lowest, highest));
            if (value != *number)
                reportOddValue(key, "'" + std::string(reinterpret_cast<const char*>(text)) + "'", value,
                               "outside the 32-bit range");
            return value;
        }
    }
    const std::string shown = type == SQLITE_TEXT && text ? "'" + std::string(reinterpret_cast<const char*>(text)) + "'"
                                                          : "a blob of " + std::to_string(sqlite3_column_bytes(s, 0)) + " bytes";
    reportOddValue(key, shown, 0, "not a number");
    return 0;
}

void SettingsStore::reportOddValue(const std::string& key, const std::string& stored, int readAs,
                                   const char* what) const
{
    if (!oddValuesReported_.insert(key).second)
        return;
    report("the saved value of '" + key + "' in '" + path_ + "' is " + stored + ", " + what + "; it is read as " +
           std::to_string(readAs) + " and left in the file until the game next saves '" + key + "'");
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const
{
    // Each value as getInt() reads it: what is waiting, or the file's value
    // under the same rules for odd contents.
    std::vector<std::string> keys;
    sqlite3_stmt* s = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT key FROM settings;", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW)
            if (const unsigned char* key = sqlite3_column_text(s, 0))
                keys.emplace_back(reinterpret_cast<const char*>(key));
    }
    sqlite3_finalize(s);
    for (const auto& [key, value] : pending_)
        keys.push_back(key);
    std::map<std::string, int> all;
    for (const std::string& key : keys)
        all[key] = getInt(key);
    return {all.begin(), all.end()};
}

bool SettingsStore::setInt(const std::string& key, int value) { return setInts({{key, value}}); }

bool SettingsStore::setInts(const std::vector<std::pair<std::string, int>>& values)
{
    // Everything waiting is written in one transaction, so waiting together
    // is all it takes to land together.
    for (const auto& [key, value] : values)
        pending_[key] = value;
    if (flush())
        return true;
    ++unsavedWrites_;
    return false;
}

bool SettingsStore::flush()
{
    if (pending_.empty())
        return true;
    if (!writable_) {
        std::string why;
        OriginalSave original(path_);
        if (tryOpen(why, original) != OpenResult::Opened) {
            error_ = why;
            openForReading();
            return false;  // reported when the trouble began
        }
    }
    if (!writePending()) {
        if (!failing_)
            report("could not save progress in '" + path_ + "' (" + error_ +
                   "); it is kept in memory and saving is retried");
        failing_ = true;
        return false;
    }
    unsavedWrites_ = 0;
    if (failing_)
        report("saving works again: the progress kept in memory is now in '" + path_ + "'");
    failing_ = false;
    error_.clear();
    return true;
}

bool SettingsStore::syncToDisk()
{
    if (!flush())
        return false;
    if (path_.empty() || !writable_)
        return true;  // kept in memory, or only read: nothing to sync
    // The checkpointer's thread stops first, so that this checkpoint has the
    // log to itself, and starts again after it.
    const bool hadCheckpointer = checkpointer_ != nullptr;
    checkpointer_.reset();
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (hadCheckpointer)
        checkpointer_ = std::make_unique<WalCheckpointer>(plainPath(path_), vfs_);
    if (rc == SQLITE_OK)
        return true;
    error_ = std::string("the disk did not take the saved progress for good: ") + sqlite3_errstr(rc);
    report("could not sync the saved progress in '" + path_ + "' to the disk (" + error_ + ")");
    return false;
}

// Everything waiting goes in one transaction, so the file never holds half
// of it; usually that is a single statement.
bool SettingsStore::writePending()
{
    const bool several = pending_.size() > 1;
    if (several && sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_stmt* s = statements_->put;
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, value);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            if (several)
                sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (several && sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        return false;
    }
    if (log_)
        for (const auto& [key, value] : pending_)
            log_->debug("saved " + key + " = " + std::to_string(value));
    pending_.clear();
    if (checkpointer_ && ++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint) {
        commitsSinceCheckpoint_ = 0;
        checkpointer_->request();
    }
    return true;
}

void SettingsStore::report(const std::string& text) const
{
    if (log_)
        log_->warning(text);
}

}  // namespace cs
