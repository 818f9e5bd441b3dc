#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace cs {

// Copies a database's write-ahead log back into the file on a thread of its
// own. A checkpoint syncs the file to disk, which can take longer than a
// frame; done here, a game write stays a short append to the log.
class WalCheckpointer {
public:
    // Opens a second connection to the database at `path` (same `vfs`).
    WalCheckpointer(const std::string& path, const std::string& vfs);
    ~WalCheckpointer();  // finishes a checkpoint under way, then stops
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint soon; returns at once.
    void request();
    // How many checkpoints have run to completion (for tests and benchmarks).
    int completed() const;

private:
    void run();

    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    int completed_ = 0;
    std::thread thread_;
};

}  // namespace cs
