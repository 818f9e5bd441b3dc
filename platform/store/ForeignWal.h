#pragma once

#include <string>

namespace cs {

// Whether the write-ahead log beside a database file (<db>-wal) may be
// replayed into it. SQLite replays any well-formed log it finds, and a log
// copied from another database then replaces the saved progress. Returns ""
// when there is no log, an empty one, or one that belongs to the database;
// otherwise why it does not.
//
// What is checked, from the files' headers alone:
//  - the log starts with a write-ahead-log header (magic number, version 3007000);
//  - its page size is the database's page size;
//  - its salt (the pair of random numbers SQLite draws each time it starts a
//    log, and stamps on every frame) is the one in the wal-index (<db>-shm)
//    that SQLite keeps beside its own log while any connection has it. A clean
//    close removes log and index together and a crash leaves both, so a log
//    with no index, or an index of committed frames naming another salt, came
//    from elsewhere. (An index of no frames says nothing: the game stopped
//    while it started the log, before the index learnt the new salt.)
// What a log that passes holds is checked after it is replayed, as the
// database's own content is (our settings table and nothing else).
std::string whyWalIsForeign(const std::string& dbPath);

}  // namespace cs
