/*
 * Runs a child program with its stdout on a pipe, collects what it prints until the pipe closes,
 * then reaps it; keyValues() splits such output into pairs.
 */
#include "bench/table/Subprocess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "bench/Clocks.h"

extern char** environ;

namespace cs::bench {

// argv must hold at least the program's path. A failed pipe or spawn leaves exitCode at -1.
Finished runProgram(const std::vector<std::string>& argv)
{
    Finished out;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    out.startedUs = monotonicMicroseconds();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or read() below would never see end of file.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return out;
    }
    char buffer[4096];
    // Drains the pipe before waiting: a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            out.output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.exitedUs = monotonicMicroseconds();
    // A child killed by signal 9 reports 137, the way a shell shows it.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

std::map<std::string, std::string> keyValues(const std::string& output)
{
    std::map<std::string, std::string> values;
    std::istringstream words(output);
    std::string word;
    // Splits at the first '=', so a=b=c gives a the value b=c. A word starting with '=' is
    // dropped, and a repeated key keeps its last value.
    while (words >> word)
        if (const auto eq = word.find('='); eq != std::string::npos && eq > 0)
            values[word.substr(0, eq)] = word.substr(eq + 1);
    return values;
}

}  // namespace cs::bench
