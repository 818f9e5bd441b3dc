/*
 * Passes each fsync and fdatasync on to the C library and, once counting is on, times it and
 * tallies it by calling thread, with one lock over the shared counts and the game thread's id.
 */
#include "bench/figures/SyncCounter.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace cs::bench {

namespace {

std::mutex countsLock;
SyncCounts counts;
std::thread::id gameThread;
std::atomic<bool> counting{false};

int timedSync(const char* name, int fd)
{
    using Real = int (*)(int);
    // RTLD_NEXT skips this program's own definition; calling fsync by name here would recurse
    // without end. Both lookups come before the clock starts, so the first sync is not charged for
    // them.
    static const Real realFsync = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    static const Real realFdatasync = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fdatasync"));
    // The second letter tells them apart: 's' in fsync, 'd' in fdatasync.
    const Real real = name[1] == 's' ? realFsync : realFdatasync;
    const auto start = std::chrono::steady_clock::now();
    const int rc = real(fd);
    if (counting) {
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::lock_guard lock(countsLock);
        if (std::this_thread::get_id() == gameThread) {
            ++counts.gameThread;
            counts.longestGameThreadUs = std::max(counts.longestGameThreadUs, us);
        } else {
            ++counts.otherThreads;
        }
    }
    return rc;
}

}  // namespace

void startCountingSyncs()
{
    std::lock_guard lock(countsLock);
    counts = {};
    gameThread = std::this_thread::get_id();
    // Set last and under the lock, so a sync that sees the flag waits until the counts and the
    // thread id are in place.
    counting = true;
}

SyncCounts syncCounts()
{
    std::lock_guard lock(countsLock);
    return counts;
}

}  // namespace cs::bench

extern "C" int fsync(int fd) { return cs::bench::timedSync("fsync", fd); }
extern "C" int fdatasync(int fd) { return cs::bench::timedSync("fdatasync", fd); }
