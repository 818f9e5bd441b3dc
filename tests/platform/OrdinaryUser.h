#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace cs::test {

// Runs `body` as a user who cannot write where the files' owner can: root
// writes anywhere, so as root the body runs in a child as "nobody".
inline void asOrdinaryUser(const std::filesystem::path& dir, const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks as an ordinary user failed (see above)";
}

}  // namespace cs::test
