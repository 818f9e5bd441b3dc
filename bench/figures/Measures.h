#pragma once

// Small readers the figures share: order statistics and this process's memory.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace cs::bench {

// The value below which the given share of the samples lies (nearest rank).
inline double percentile(std::vector<double> samples, double share)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in megabytes (0 if absent).
inline double statusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) {
            long kilobytes = 0;
            std::sscanf(line.c_str() + field.size() + 1, "%ld", &kilobytes);
            return static_cast<double>(kilobytes) / 1024.0;
        }
    return 0.0;
}

inline double residentMegabytes() { return statusMegabytes("VmRSS"); }
inline double peakResidentMegabytes() { return statusMegabytes("VmHWM"); }

}  // namespace cs::bench
