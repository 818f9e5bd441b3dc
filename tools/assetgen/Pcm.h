#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// 16-bit signed mono audio at kSampleRate, the one format the game loads.
struct Pcm {
    std::vector<std::int16_t> samples;

    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace assetgen
