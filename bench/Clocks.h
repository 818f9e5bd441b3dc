#pragma once

// The clocks every figure is read from.

#include <ctime>

namespace cs::bench {

// CPU time of this process: what the work cost, whatever else the machine runs.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall time that every process on the machine shares, so that one process can
// time another's start-up against a stamp the other prints.
inline long long monotonicMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_nsec / 1000;
}

}  // namespace cs::bench
