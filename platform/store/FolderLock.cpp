#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace cs {

FolderLock::FolderLock(const std::string& folder)
{
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    const bool folderWritable = ::access(folder.c_str(), W_OK) == 0;
    // Never through a symbolic link: the lock must be this folder's own file,
    // not one elsewhere (or one that a dangling link would create elsewhere).
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0 && !folderWritable)  // a read-only folder: an existing lock file still locks
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat file {};
    if (fd_ >= 0 && (::fstat(fd_, &file) != 0 || !S_ISREG(file.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        errno = EISDIR;
    }
    if (fd_ < 0) {
        const int why = errno;
        error_ = "cannot open the lock file '" + path + "': " +
                 (why == ELOOP ? "it is a symbolic link" : why == EISDIR ? "it is not a regular file" : std::strerror(why));
        state_ = folderWritable ? State::Refused : State::Unavailable;
        return;
    }
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    const int why = errno;
    state_ = why == EWOULDBLOCK ? State::Busy : folderWritable ? State::Refused : State::Unavailable;
    error_ = "cannot lock '" + path + "': " + std::strerror(why);
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

}  // namespace cs
