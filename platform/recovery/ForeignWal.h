#pragma once

#include <string>

namespace cs {

// Whether the write-ahead log beside a database file (<db>-wal) may be
// replayed into it. SQLite replays any well-formed log it finds, and a log
// copied from another database then replaces the saved progress. Returns ""
// when there is no log, an empty one, or one that belongs to the database;
// otherwise why it does not.
//
// What is checked, from the two files' headers alone:
//  - the log starts with a write-ahead-log header (magic number, version 3007000);
//  - its page size is the database's page size.
// Only what is on disk for good counts as evidence. The log's index (<db>-shm)
// is never synced, so after a power cut it can be empty or stale while the log
// is our own: comparing the log's salt with the index's would throw our own
// progress away. A log that passes is replayed and the result checked as the
// database's own content is (our settings table and nothing else, intact);
// one that fails that check is set aside then (SettingsStore).
std::string whyWalIsForeign(const std::string& dbPath);

}  // namespace cs
