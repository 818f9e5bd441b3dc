/*
 * Checks who gets a folder's lock and what is reported when it cannot be had. Each test works in
 * fresh temporary folders and judges the lock by state() and, where it matters, error(). Where a
 * second process is needed the test forks: one child holds the lock until it is killed, others may
 * take on another user's id for a single attempt. Pipes and the exit status bring the child's
 * answer back, because an expectation failing in a child would not reach the parent's test run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/store/FolderLock.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// The process id keeps test runs going on side by side apart, and remove_all clears what an
// earlier run with the same id left.
fs::path freshFolder(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("cratestack-lock-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(FolderLock, OneHolderPerFolderAndTheFolderIsFreeAgainOnceItLetsGo)
{
    const fs::path dir = freshFolder("one");
    const fs::path other = freshFolder("other");
    {
        FolderLock first(dir.string());
        ASSERT_EQ(first.state(), FolderLock::State::Held) << first.error();
        // Same process, same folder: a lock owned per process, as fcntl's record locks are, would
        // be granted here.
        FolderLock second(dir.string());
        EXPECT_EQ(second.state(), FolderLock::State::Busy);
        FolderLock elsewhere(other.string());
        EXPECT_EQ(elsewhere.state(), FolderLock::State::Held) << "another folder runs side by side";
    }
    EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Held);
}

TEST(FolderLock, AKilledHolderLeavesNoStaleLock)
{
    const fs::path dir = freshFolder("killed");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        FolderLock lock(dir.string());
        const char held = lock.state() == FolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has tried for the lock, so the Busy check below cannot run too early.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL runs no destructors, so the kernel has to release the lock; once waitpid has
    // returned, the child's files are already closed.
    EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Held);
}

struct LockCase {
    const char* name;
    // Makes the folder's lock what the case is about; returns the uid to run as
    // (0: whoever runs the tests), or -1 when this user cannot set it up.
    int (*make)(const fs::path& dir);
    FolderLock::State state;
    const char* why;  // part of error(), "" for a lock that is held
};

const LockCase kLockCases[] = {
    {"Directory", [](const fs::path& dir) { return fs::create_directory(dir / "settings.lock") ? 0 : -1; },
     FolderLock::State::Refused, "not a regular file"},
    // Old games followed the link and made the lock wherever it pointed.
    {"DanglingSymlink",
     [](const fs::path& dir) {
         // The link's target folder exists but the file in it does not, so an open that follows
         // the link could create it there.
         fs::create_directory(dir / "elsewhere");
         fs::create_symlink(dir / "elsewhere" / "lock", dir / "settings.lock");
         return 0;
     },
     FolderLock::State::Refused, "symbolic link"},
    {"AnotherUsersPrivateFile",
     [](const fs::path& dir) {
         if (::geteuid() != 0)
             return -1;  // only root can give a file to another user
         const fs::path lock = dir / "settings.lock";
         { std::ofstream{lock}; }
         fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
         if (::chown(lock.c_str(), 65533, 65533) != 0 || ::chown(dir.c_str(), 65534, 65534) != 0)
             return -1;
         return 65534;  // the folder is ours, the lock is not
     },
     FolderLock::State::Refused, "Permission denied"},
    {"ReadOnlyFolderWithoutALock",
     [](const fs::path& dir) {
         // Without write permission on the folder an existing file can be opened but no new one
         // made. Root is not bound by these bits, hence the change to 65534.
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         if (::geteuid() == 0 && ::chown(dir.c_str(), 65534, 65534) != 0)
             return -1;
         return ::geteuid() == 0 ? 65534 : 0;
     },
     FolderLock::State::Unavailable, "No such file"},
    {"ReadOnlyFolderWithItsLock",
     [](const fs::path& dir) {
         { std::ofstream{dir / "settings.lock"}; }
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         if (::geteuid() == 0 && (::chown(dir.c_str(), 65534, 65534) != 0 ||
                                  ::chown((dir / "settings.lock").c_str(), 65534, 65534) != 0))
             return -1;
         return ::geteuid() == 0 ? 65534 : 0;
     },
     FolderLock::State::Held, ""},
};

class FolderLockState : public ::testing::TestWithParam<LockCase> {};

TEST_P(FolderLockState, IsHeldOnlyWhenItReallyLocks)
{
    const LockCase& c = GetParam();
    const fs::path dir = freshFolder(std::string("state-") + c.name);
    const int uid = c.make(dir);
    if (uid < 0)
        GTEST_SKIP() << "this user cannot set up the case";
    // The verdict comes back from the child that runs as `uid`.
    int verdict[2];
    ASSERT_EQ(::pipe(verdict), 0);
    // Dropping root cannot be undone, so a child does it and the test process keeps its rights for
    // the next case.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        if (uid > 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(3);
        FolderLock lock(dir.string());
        const bool right = lock.state() == c.state && lock.error().find(c.why) != std::string::npos;
        const std::string said = std::to_string(static_cast<int>(lock.state())) + " " + lock.error();
        (void)!::write(verdict[1], said.c_str(), said.size());
        ::_exit(right ? 0 : 1);
    }
    ::close(verdict[1]);
    char said[512] = {};
    (void)!::read(verdict[0], said, sizeof said - 1);
    ::close(verdict[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "state and error: " << said << " (wanted " << static_cast<int>(c.state) << ", '" << c.why << "')";
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "lock")) << "the lock was made where a link pointed";
    fs::permissions(dir, fs::perms::owner_all);
}

// The case's name ends the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(FolderLock, FolderLockState, ::testing::ValuesIn(kLockCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cs
