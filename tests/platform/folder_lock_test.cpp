#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/store/FolderLock.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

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
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(FolderLock(dir.string()).state(), FolderLock::State::Held);
}

}  // namespace
}  // namespace cs
