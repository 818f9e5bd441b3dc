// Loaded into the game with LD_PRELOAD: journals every change the game makes
// to its save's files (settings.db, its -wal and -journal) in one folder, so
// that power_cut_check can rebuild what the disk could hold if the power went
// at any point of the run. The -shm index is left out: SQLite never syncs it,
// so after a power cut it says nothing.
//
//   CS_POWER_CUT_DIR      the data folder (an absolute path, no symbolic links)
//   CS_POWER_CUT_JOURNAL  the journal file to write
//   CS_POWER_CUT_FAIL_SYNC=N  the Nth sync of those files and every later one
//                             fail with EIO instead (N = 1: all of them)
//
// The journal is text lines, a write's bytes right after its line:
//   C name            the file was created
//   W name offset n   n bytes were written at offset (then the n bytes)
//   T name size       the file was cut (or grown) to size
//   S name            the file was synced (fsync or fdatasync)
//   D                 the folder was synced
//   R from to         a file was renamed
//   U name            a file was removed
// Each call and its line are made under one lock, so the journal's order is
// the order in which the calls reached the kernel, whichever thread made them.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMostFds = 4096;
enum class Kind : char { None, File, Folder };
struct Tracked {
    Kind kind = Kind::None;
    char name[32] = {};
};
Tracked tracked[kMostFds];
pthread_mutex_t journalLock = PTHREAD_MUTEX_INITIALIZER;
int journalFd = -1;
// Plain arrays, not std::string: start() may run before this file's C++
// objects are constructed, which would then wipe what it set.
char folder[4096] = {};
long failSyncFrom = 0;  // 0: never
long syncs = 0;
bool ready = false;

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void journal(const char* line, const void* data = nullptr, size_t size = 0)
{
    if (journalFd < 0)
        return;
    syscall(SYS_write, journalFd, line, std::strlen(line));
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const long n = syscall(SYS_write, journalFd, bytes, size);
        if (n <= 0)
            return;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

void journalf(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    journal(line);
}

__attribute__((constructor)) void start()
{
    const char* dir = std::getenv("CS_POWER_CUT_DIR");
    const char* file = std::getenv("CS_POWER_CUT_JOURNAL");
    if (!dir || !file)
        return;
    std::snprintf(folder, sizeof folder, "%s", dir);
    for (size_t n = std::strlen(folder); n > 1 && folder[n - 1] == '/'; --n)
        folder[n - 1] = '\0';
    if (const char* from = std::getenv("CS_POWER_CUT_FAIL_SYNC"))
        failSyncFrom = std::atol(from);
    journalFd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ready = journalFd >= 0;
}

// The whole path of `path` opened relative to `dirfd`.
std::string fullPath(int dirfd, const char* path)
{
    if (path[0] == '/')
        return path;
    char base[4096] = {};
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return path;
    } else {
        const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
        if (readlink(link.c_str(), base, sizeof base - 1) <= 0)
            return path;
    }
    return std::string(base) + "/" + path;
}

// The save file's name when `path` is one of the files we journal, else "".
std::string savedName(int dirfd, const char* path)
{
    if (!ready || path == nullptr)
        return "";
    const std::string full = fullPath(dirfd, path);
    const size_t slash = full.rfind('/');
    if (slash == std::string::npos || full.substr(0, slash) != folder)
        return "";
    const std::string name = full.substr(slash + 1);
    return name == "settings.db" || name == "settings.db-wal" || name == "settings.db-journal" ? name : "";
}

bool isFolder(int dirfd, const char* path)
{
    if (!ready || path == nullptr)
        return false;
    std::string full = fullPath(dirfd, path);
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full == folder;
}

const Tracked* trackedFile(int fd) { return fd >= 0 && fd < kMostFds && tracked[fd].kind == Kind::File ? &tracked[fd] : nullptr; }

int openTracked(int dirfd, const char* path, int flags, mode_t mode, int (*open)(int, const char*, int, ...))
{
    const std::string name = savedName(dirfd, path);
    const bool folderItself = name.empty() && isFolder(dirfd, path);
    if (name.empty() && !folderItself)
        return open(dirfd, path, flags, mode);
    pthread_mutex_lock(&journalLock);
    struct stat before {};
    const bool existed = fstatat(dirfd, path, &before, 0) == 0;
    const int fd = open(dirfd, path, flags, mode);
    if (fd >= 0 && fd < kMostFds) {
        tracked[fd].kind = folderItself ? Kind::Folder : Kind::File;
        std::snprintf(tracked[fd].name, sizeof tracked[fd].name, "%s", name.c_str());
        if (!folderItself && !existed)
            journalf("C %s\n", name.c_str());
        else if (!folderItself && (flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY)
            journalf("T %s 0\n", name.c_str());
    }
    pthread_mutex_unlock(&journalLock);
    return fd;
}

mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; }

ssize_t writeTracked(int fd, const void* data, size_t size, off_t offset, bool positioned)
{
    static auto realPwrite = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    const Tracked* file = trackedFile(fd);
    if (!file)
        return positioned ? realPwrite(fd, data, size, offset) : realWrite(fd, data, size);
    pthread_mutex_lock(&journalLock);
    const off_t at = positioned ? offset : lseek(fd, 0, SEEK_CUR);
    const ssize_t n = positioned ? realPwrite(fd, data, size, offset) : realWrite(fd, data, size);
    if (n > 0) {
        char line[128];
        std::snprintf(line, sizeof line, "W %s %lld %lld\n", file->name, static_cast<long long>(at),
                      static_cast<long long>(n));
        journal(line, data, static_cast<size_t>(n));
    }
    pthread_mutex_unlock(&journalLock);
    return n;
}

int syncTracked(int fd, int (*sync)(int))
{
    if (!ready || fd < 0 || fd >= kMostFds || tracked[fd].kind == Kind::None)
        return sync(fd);
    pthread_mutex_lock(&journalLock);
    if (tracked[fd].kind == Kind::File && failSyncFrom > 0 && ++syncs >= failSyncFrom) {
        pthread_mutex_unlock(&journalLock);
        errno = EIO;
        return -1;
    }
    const int rc = sync(fd);
    if (rc == 0) {
        if (tracked[fd].kind == Kind::Folder)
            journal("D\n");
        else
            journalf("S %s\n", tracked[fd].name);
    }
    pthread_mutex_unlock(&journalLock);
    return rc;
}

int renameTracked(int fromDir, const char* from, int toDir, const char* to, int (*rename)(int, const char*, int, const char*))
{
    const std::string a = savedName(fromDir, from);
    const std::string b = savedName(toDir, to);
    if (a.empty() && b.empty())
        return rename(fromDir, from, toDir, to);
    pthread_mutex_lock(&journalLock);
    const int rc = rename(fromDir, from, toDir, to);
    if (rc == 0) {
        const std::string fromName = a.empty() ? std::string(std::strrchr(from, '/') ? std::strrchr(from, '/') + 1 : from) : a;
        const std::string toName = b.empty() ? std::string(std::strrchr(to, '/') ? std::strrchr(to, '/') + 1 : to) : b;
        journalf("R %s %s\n", fromName.c_str(), toName.c_str());
    }
    pthread_mutex_unlock(&journalLock);
    return rc;
}

int unlinkTracked(int dirfd, const char* path, int (*unlink)(int, const char*, int), int flags)
{
    const std::string name = savedName(dirfd, path);
    if (name.empty())
        return unlink(dirfd, path, flags);
    pthread_mutex_lock(&journalLock);
    const int rc = unlink(dirfd, path, flags);
    if (rc == 0)
        journalf("U %s\n", name.c_str());
    pthread_mutex_unlock(&journalLock);
    return rc;
}

int realOpenat(int dirfd, const char* path, int flags, ...)
{
    static auto openat = real<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openat(dirfd, path, flags, mode);
}

int realRenameat(int fromDir, const char* from, int toDir, const char* to)
{
    static auto renameat = real<int (*)(int, const char*, int, const char*)>("renameat");
    return renameat(fromDir, from, toDir, to);
}

int realUnlinkat(int dirfd, const char* path, int flags)
{
    static auto unlinkat = real<int (*)(int, const char*, int)>("unlinkat");
    return unlinkat(dirfd, path, flags);
}

int truncateTracked(int fd, off_t size)
{
    static auto ftruncate = real<int (*)(int, off_t)>("ftruncate64");
    const Tracked* file = trackedFile(fd);
    if (!file)
        return ftruncate(fd, size);
    pthread_mutex_lock(&journalLock);
    const int rc = ftruncate(fd, size);
    if (rc == 0)
        journalf("T %s %lld\n", file->name, static_cast<long long>(size));
    pthread_mutex_unlock(&journalLock);
    return rc;
}

}  // namespace

extern "C" {

// The four names the C library gives open(); the mode comes only with
// O_CREAT or O_TMPFILE.
#define CS_JOURNALED_OPEN(name, params, dirfd)                    \
    int name params                                               \
    {                                                             \
        va_list args;                                             \
        va_start(args, flags);                                    \
        const mode_t mode = modeOf(flags, args);                  \
        va_end(args);                                             \
        return openTracked(dirfd, path, flags, mode, realOpenat); \
    }
CS_JOURNALED_OPEN(open, (const char* path, int flags, ...), AT_FDCWD)
CS_JOURNALED_OPEN(open64, (const char* path, int flags, ...), AT_FDCWD)
CS_JOURNALED_OPEN(openat, (int dirfd, const char* path, int flags, ...), dirfd)
CS_JOURNALED_OPEN(openat64, (int dirfd, const char* path, int flags, ...), dirfd)

int close(int fd)
{
    static auto realClose = real<int (*)(int)>("close");
    if (fd >= 0 && fd < kMostFds && tracked[fd].kind != Kind::None) {
        pthread_mutex_lock(&journalLock);
        tracked[fd].kind = Kind::None;
        const int rc = realClose(fd);
        pthread_mutex_unlock(&journalLock);
        return rc;
    }
    return realClose(fd);
}

ssize_t write(int fd, const void* data, size_t size) { return writeTracked(fd, data, size, 0, false); }
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) { return writeTracked(fd, data, size, offset, true); }
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) { return writeTracked(fd, data, size, offset, true); }

int ftruncate(int fd, off_t size) { return truncateTracked(fd, size); }
int ftruncate64(int fd, off_t size) { return truncateTracked(fd, size); }

int fsync(int fd)
{
    static auto realFsync = real<int (*)(int)>("fsync");
    return syncTracked(fd, realFsync);
}
int fdatasync(int fd)
{
    static auto realFdatasync = real<int (*)(int)>("fdatasync");
    return syncTracked(fd, realFdatasync);
}

int rename(const char* from, const char* to) { return renameTracked(AT_FDCWD, from, AT_FDCWD, to, realRenameat); }
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    return renameTracked(fromDir, from, toDir, to, realRenameat);
}
int unlink(const char* path) { return unlinkTracked(AT_FDCWD, path, realUnlinkat, 0); }
int unlinkat(int dirfd, const char* path, int flags) { return unlinkTracked(dirfd, path, realUnlinkat, flags); }
int remove(const char* path)
{
    struct stat st {};
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode))
        return realUnlinkat(AT_FDCWD, path, AT_REMOVEDIR);
    return unlinkTracked(AT_FDCWD, path, realUnlinkat, 0);
}

}  // extern "C"
