#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Every generated sound, effect or music, peaks here: 1 dB of headroom keeps
// the decoded samples off full scale, and how loud each one plays beside the
// others is the level data's choice (each sound source's volume).
constexpr float kPeakDb = -1.0f;

// 16-bit signed mono audio at kSampleRate, the one format the game loads.
struct Pcm {
    std::vector<std::int16_t> samples;

    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace assetgen
