#pragma once

// An SQLite VFS over the system's own that can be told the disk is full:
// while it is, every write and every growth of a file fails with SQLITE_FULL,
// as ENOSPC does on a real disk.
namespace cs::test {

// Registers the VFS once and returns its name.
const char* fullDiskVfs();
void setDiskFull(bool full);
// The disk fills up after `writes` more writes have succeeded.
void setDiskFullAfter(int writes);

}  // namespace cs::test
