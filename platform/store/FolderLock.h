#pragma once

#include <string>

namespace cs {

// One game at a time per data folder: an advisory lock (flock) on a lock file
// in the folder, held for the life of the object. The kernel drops it when the
// process ends however it ends, so a killed game never leaves a stale lock.
class FolderLock {
public:
    static constexpr const char* kFileName = "settings.lock";

    enum class State {
        Held,         // ours until destruction
        Busy,         // another process holds it
        // The folder can be written but its lock cannot be taken (another
        // user's file, a directory, a symbolic link); see error(). No lock is
        // no protection: the game must not open the save.
        Refused,
        // A folder that cannot be written and has no lock file we can open:
        // the save can only be read there; see error().
        Unavailable,
    };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

}  // namespace cs
