// Opens a save database the way the game does after a crash (folding in
// whatever the write-ahead log holds) and prints what a crash test needs:
//   integrity=<ok or the first problem> coins=<stored TotalCoins or 0>
// Exit status: 0 when the file is intact, 1 when it is not, 2 on bad use.

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

std::string firstColumn(sqlite3* db, const char* sql, int& rc)
{
    sqlite3_stmt* s = nullptr;
    std::string value;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW && sqlite3_column_text(s, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? value : sqlite3_errmsg(db);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_check SETTINGS_DB\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("integrity=cannot-open(%s) coins=0\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    int rc = 0;
    const std::string integrity = firstColumn(db, "PRAGMA integrity_check;", rc);
    const std::string coins = firstColumn(db, "SELECT value FROM settings WHERE key = 'TotalCoins';", rc);
    const bool intact = integrity == "ok" && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    std::printf("integrity=%s coins=%s\n", integrity.c_str(), coins.empty() ? "0" : coins.c_str());
    sqlite3_close(db);
    return intact ? 0 : 1;
}
