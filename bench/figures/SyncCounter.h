#pragma once

namespace cs::bench {

// Counts the disk syncs (fsync and fdatasync) this program makes, on the
// thread that called startCountingSyncs() (the game thread) and on all
// others (the store's checkpointer), with the longest sync on the game
// thread. The program's own fsync and fdatasync take the calls that SQLite
// makes to the C library's, so the store is measured as the game runs it.
struct SyncCounts {
    long gameThread = 0;
    long otherThreads = 0;
    double longestGameThreadUs = 0.0;
};

void startCountingSyncs();  // from now, on this thread; the counts start at 0
SyncCounts syncCounts();

}  // namespace cs::bench
