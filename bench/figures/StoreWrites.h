#pragma once

namespace cs::bench {

// One SettingsStore::setInt into a database file, 10,000 times: p50, p99 and
// the longest, in wall time (a write that waits on the disk costs no CPU but
// still holds up the frame). Prints key=value figures.
int storeWritesFigure();

}  // namespace cs::bench
