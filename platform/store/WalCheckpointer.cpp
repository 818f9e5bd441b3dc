#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

namespace cs {

WalCheckpointer::WalCheckpointer(const std::string& path, const std::string& vfs)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, vfs.empty() ? nullptr : vfs.c_str()) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return;  // without it the log is copied back when the store closes
    }
    sqlite3_busy_timeout(db_, 1000);
    // A connection learns that the file is in WAL mode only by reading it;
    // until then a checkpoint does nothing and says it succeeded.
    sqlite3_exec(db_, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
    thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::request()
{
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

int WalCheckpointer::completed() const
{
    std::lock_guard lock(mutex_);
    return completed_;
}

void WalCheckpointer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_)
            return;
        due_ = false;
        lock.unlock();
        // Passive: never waits for the game's connection, never blocks it.
        const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        if (rc == SQLITE_OK)
            ++completed_;
    }
}

}  // namespace cs
