/*
 * Registers an SQLite VFS that forwards its work to the system's default one, except that writes
 * and size hints can be made to fail with SQLITE_FULL. An open goes through vfsOpen, which opens
 * the real file in the memory behind the wrapper and hands SQLite the wrapped method table; later
 * calls find the real file from there. The two setters and the file methods share one flag and one
 * counter, so a full disk affects every file opened through this VFS. fullDiskVfs has to run
 * before a database is opened under the name it returns.
 */
#include "tests/platform/FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace cs::test {

namespace {

std::atomic<bool> diskFull{false};
// A positive value counts down with each write let through; at 0 the next write turns diskFull on.
std::atomic<int> writesBeforeFull{-1};  // -1: no limit
// Null until the first call of fullDiskVfs, which also takes it as the sign that registration is
// still to be done.
sqlite3_vfs* systemVfs = nullptr;

// Our file wraps the system's: its methods come first, the real file after.
struct WrappedFile {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts below
    // rely on both addresses being equal.
    sqlite3_file base;
    // The real file has no member of its own; it starts right behind this struct, in the extra
    // room that szOsFile asks SQLite to allocate.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

WrappedFile* wrapped(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return wrapped(f)->real(); }

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), buf, n, at); }
// After setDiskFullAfter(2), two writes pass and take the counter from 2 to 1 to 0. The third
// finds 0, sets diskFull and fails without touching the real file, and so do the writes after it
// until a setter is called.
int fileWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at)
{
    if (writesBeforeFull == 0)
        diskFull = true;
    if (diskFull)
        return SQLITE_FULL;
    // Only a positive count goes down; -1 stays as it is and so never reaches the limit.
    if (writesBeforeFull > 0)
        --writesBeforeFull;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg)
{
    // SQLite sends this hint before it grows a file, so refusing it reports the full disk before
    // the write. A hint does not use up the write count.
    if (op == SQLITE_FCNTL_SIZE_HINT && diskFull)
        return SQLITE_FULL;
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceChars(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }

// Version 2: shared memory for WAL, no memory-mapped reads.
const sqlite3_io_methods wrappedMethods = {
    2,           fileClose,     fileRead,   fileWrite,      fileTruncate,     fileSync,        fileSize,
    fileLock,    fileUnlock,    fileCheckLock, fileControl, fileSectorSize, fileDeviceChars, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap, nullptr,     nullptr,
};

// Like the other VFS methods here, this ignores the wrapper it is given and passes systemVfs on,
// since the system's methods expect their own object.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    WrappedFile* w = wrapped(f);
    const int rc = systemVfs->xOpen(systemVfs, name, w->real(), flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so a failed open leaves it unset.
    w->base.pMethods = w->real()->pMethods ? &wrappedMethods : nullptr;
    return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int sync) { return systemVfs->xDelete(systemVfs, name, sync); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return systemVfs->xAccess(systemVfs, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return systemVfs->xFullPathname(systemVfs, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return systemVfs->xDlOpen(systemVfs, name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { systemVfs->xDlError(systemVfs, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return systemVfs->xDlSym(systemVfs, h, sym); }
void vfsDlClose(sqlite3_vfs*, void* h) { systemVfs->xDlClose(systemVfs, h); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return systemVfs->xRandomness(systemVfs, n, out); }
int vfsSleep(sqlite3_vfs*, int us) { return systemVfs->xSleep(systemVfs, us); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return systemVfs->xCurrentTime(systemVfs, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) { return systemVfs->xGetLastError(systemVfs, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return systemVfs->xCurrentTimeInt64(systemVfs, out); }

sqlite3_vfs fullDisk{};

}  // namespace

// Fills in the table and registers it on the first call; later calls just return the name.
const char* fullDiskVfs()
{
    if (systemVfs == nullptr) {
        // A null name asks SQLite for its default VFS.
        systemVfs = sqlite3_vfs_find(nullptr);
        // Version 2 of the table reaches up to xCurrentTimeInt64, the last method set below.
        fullDisk.iVersion = 2;
        // SQLite allocates this many bytes per open file, so both parts must be counted. If the
        // wrapper takes 8 bytes and the system's file 120, it has to be 128, or the real file
        // would run past the block.
        fullDisk.szOsFile = static_cast<int>(sizeof(WrappedFile)) + systemVfs->szOsFile;
        fullDisk.mxPathname = systemVfs->mxPathname;
        fullDisk.zName = "cratestack-full-disk";
        fullDisk.xOpen = vfsOpen;
        fullDisk.xDelete = vfsDelete;
        fullDisk.xAccess = vfsAccess;
        fullDisk.xFullPathname = vfsFullPathname;
        fullDisk.xDlOpen = vfsDlOpen;
        fullDisk.xDlError = vfsDlError;
        fullDisk.xDlSym = vfsDlSym;
        fullDisk.xDlClose = vfsDlClose;
        fullDisk.xRandomness = vfsRandomness;
        fullDisk.xSleep = vfsSleep;
        fullDisk.xCurrentTime = vfsCurrentTime;
        fullDisk.xGetLastError = vfsGetLastError;
        fullDisk.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        // The 0 keeps the system's VFS as the default, so only connections that name this one are
        // affected. SQLite keeps the pointer, which is why fullDisk has static lifetime.
        sqlite3_vfs_register(&fullDisk, 0);
    }
    return fullDisk.zName;
}

// Also drops a countdown left from setDiskFullAfter, which could otherwise fill the disk again
// after it was declared free.
void setDiskFull(bool full)
{
    diskFull = full;
    writesBeforeFull = -1;
}

// Clears a full disk first, so the count starts from a working one; with 0 the very next write
// fails.
void setDiskFullAfter(int writes)
{
    diskFull = false;
    writesBeforeFull = writes;
}

}  // namespace cs::test
