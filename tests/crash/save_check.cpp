// Opens a save database the way the game does after a crash (folding in
// whatever the write-ahead log holds) and prints what a crash test needs:
//   integrity=<ok or the first problem> coins=<stored TotalCoins or 0> [KEY=<value or 0> ...]
// for every KEY named after the file. With --seed it makes a fresh save
// instead, holding the KEY=VALUE pairs given.
// Exit status: 0 when the file is intact (or was made), 1 when it is not, 2 on bad use.

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string firstColumn(sqlite3* db, const char* sql, const std::string& key, int& rc)
{
    sqlite3_stmt* s = nullptr;
    std::string value;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        if (!key.empty())
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW && sqlite3_column_text(s, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? value : sqlite3_errmsg(db);
}

// A save as the game makes it, holding KEY=VALUE pairs.
int seed(const char* path, int count, char** pairs)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path, &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < count; ++i) {
        const char* eq = std::strchr(pairs[i], '=');
        if (eq == nullptr) {
            std::fprintf(stderr, "save_check: '%s' is not KEY=VALUE\n", pairs[i]);
            sqlite3_close(db);
            return 2;
        }
        sqlite3_stmt* s = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO settings VALUES (?1, ?2);", -1, &s, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(s, 1, pairs[i], static_cast<int>(eq - pairs[i]), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, std::strtoll(eq + 1, nullptr, 10));
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
        sqlite3_finalize(s);
    }
    if (!ok)
        std::fprintf(stderr, "save_check: cannot make '%s': %s\n", path, sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--seed") == 0)
        return seed(argv[2], argc - 3, argv + 3);
    if (argc < 2) {
        std::fprintf(stderr, "usage: save_check SETTINGS_DB [KEY...] | save_check --seed SETTINGS_DB [KEY=VALUE...]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("integrity=cannot-open(%s) coins=0\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    int rc = 0;
    const std::string integrity = firstColumn(db, "PRAGMA integrity_check;", "", rc);
    const char* valueOf = "SELECT value FROM settings WHERE key = ?1;";
    const std::string coins = firstColumn(db, valueOf, "TotalCoins", rc);
    bool intact = integrity == "ok" && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    std::printf("integrity=%s coins=%s", integrity.c_str(), coins.empty() ? "0" : coins.c_str());
    for (int i = 2; i < argc; ++i) {
        const std::string value = firstColumn(db, valueOf, argv[i], rc);
        intact = intact && (rc == SQLITE_ROW || rc == SQLITE_DONE);
        std::printf(" %s=%s", argv[i], value.empty() ? "0" : value.c_str());
    }
    std::printf("\n");
    sqlite3_close(db);
    return intact ? 0 : 1;
}
