#pragma once

#include <cstdint>
#include <random>

namespace cs {

// A seeded generator of uniform integers in half-open ranges.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);

private:
    std::mt19937_64 engine_;
};

}  // namespace cs
