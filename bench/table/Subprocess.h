#pragma once

#include <map>
#include <string>
#include <vector>

namespace cs::bench {

// One finished run of another program: its exit code, what it printed on
// stdout, and when (monotonic clock, microseconds) it was started and seen to exit.
struct Finished {
    int exitCode = -1;
    std::string output;
    long long startedUs = 0;
    long long exitedUs = 0;
};

// Runs argv[0] (a path) with argv and waits for it; stderr passes through.
Finished runProgram(const std::vector<std::string>& argv);

// The key=value pairs of a figure's output line(s).
std::map<std::string, std::string> keyValues(const std::string& output);

}  // namespace cs::bench
