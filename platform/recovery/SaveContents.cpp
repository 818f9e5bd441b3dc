#include "platform/recovery/SaveContents.h"

#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace cs {

namespace {

bool isUnreadableCode(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct QueryResult {
    std::vector<std::vector<std::string>> rows;  // each column as text, "" for NULL
    int code = SQLITE_OK;                         // extended code of a failure
    std::string error;                            // empty when every row came
};

QueryResult query(sqlite3* db, const char* sql)
{
    QueryResult result;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::vector<std::string>& row = result.rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const unsigned char* text = sqlite3_column_text(s, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        result.code = sqlite3_extended_errcode(db);
        result.error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    return result;
}

}  // namespace


SaveCheck checkSaveContents(sqlite3* db, std::string& why)
{
    auto failed = [&](const QueryResult& r) {
        why = r.error;
        return isUnreadableCode(r.code) ? SaveCheck::NotOurs : SaveCheck::CannotTell;
    };
    const QueryResult names = query(db, "SELECT name FROM sqlite_master;");
    if (!names.error.empty())
        return failed(names);
    std::set<std::string> foreign;
    bool hasTable = false;
    for (const auto& row : names.rows) {
        if (row[0] == "settings")
            hasTable = true;
        else if (row[0] != "sqlite_autoindex_settings_1")
            foreign.insert(row[0]);
    }
    if (!foreign.empty()) {
        why = "it holds other data, such as '" + *foreign.begin() + "'";
        return SaveCheck::NotOurs;
    }
    if (hasTable) {
        // Ours is (key TEXT PRIMARY KEY, value INTEGER): without the key as
        // primary key a write could neither replace a value nor be found.
        const QueryResult columns = query(db, "SELECT name, pk FROM pragma_table_info('settings');");
        if (!columns.error.empty())
            return failed(columns);
        std::string columnList;
        std::string primaryKey;
        for (const auto& row : columns.rows) {
            columnList += (columnList.empty() ? "" : ",") + row[0];
            if (row[1] != "0")
                primaryKey += (primaryKey.empty() ? "" : ",") + row[0];
        }
        if (columnList != "key,value") {
            why = "its settings table has the columns (" + columnList + "), not (key,value)";
            return SaveCheck::NotOurs;
        }
        if (primaryKey != "key") {
            why = "its settings table has " + (primaryKey.empty() ? "no primary key" : "the primary key (" + primaryKey + ")") +
                  ", not (key)";
            return SaveCheck::NotOurs;
        }
    }
    // The full check: a quick one does not compare the indexes with the table,
    // and a key stored twice or missing from its index passes it. The file is
    // a few pages, so this takes well under a millisecond.
    const QueryResult check = query(db, "PRAGMA integrity_check;");
    if (!check.error.empty())
        return failed(check);
    const std::string verdict = check.rows.empty() ? "no answer" : check.rows.front().front();
    if (verdict != "ok") {
        why = "damaged: " + verdict;
        return SaveCheck::NotOurs;
    }
    return SaveCheck::Ours;
}

}  // namespace cs
