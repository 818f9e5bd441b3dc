#include "platform/SettingsStore.h"

#include <sqlite3.h>

namespace cs {

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    std::string error;

    ~Impl()
    {
        sqlite3_finalize(get);
        sqlite3_finalize(put);
        if (db)
            sqlite3_close(db);
    }

    bool exec(const char* sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = msg ? msg : "unknown error";
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    bool open(const std::string& path)
    {
        const std::string target = path.empty() ? ":memory:" : path;
        if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : "out of memory";
            return false;
        }
        // WAL keeps a write short and safe against a crash mid-write; NORMAL
        // sync is durable across an app crash and does not stall a frame.
        sqlite3_busy_timeout(db, 200);
        if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=NORMAL;") ||
            !exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"))
            return false;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1;", -1, &get, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db,
                               "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                               -1, &put, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
        // A file that is not a database shows up only on first use.
        if (sqlite3_step(get) == SQLITE_MISUSE) {
            error = sqlite3_errmsg(db);
            return false;
        }
        sqlite3_reset(get);
        return true;
    }
};

SettingsStore::SettingsStore(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path)
{
    if (!impl_->open(path)) {
        // Keep the game playable on a broken store, but in memory only, so the
        // file that may still hold the player's progress is left untouched.
        std::string why = impl_->error;
        impl_ = std::make_unique<Impl>();
        impl_->open("");
        impl_->error = why;
    }
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::ok() const { return impl_->error.empty(); }

const std::string& SettingsStore::error() const { return impl_->error; }

int SettingsStore::getInt(const std::string& key) const
{
    sqlite3_stmt* s = impl_->get;
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int value = 0;
    if (sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int(s, 0);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return value;
}

void SettingsStore::setInt(const std::string& key, int value)
{
    // One statement is one transaction: committed before this returns.
    sqlite3_stmt* s = impl_->put;
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, value);
    if (sqlite3_step(s) != SQLITE_DONE)
        impl_->error = sqlite3_errmsg(impl_->db);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
}

}  // namespace cs
