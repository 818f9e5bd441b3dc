#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Paths.h"
#include "platform/core/Audio.h"
#include "platform/core/Runtime.h"

namespace cs::test {

// An audio output that writes down every clip it is asked to play, with the
// frames at which it started and stopped, so a test can say what a player
// heard and mix a headless run offline from the real sound files.
class SoundJournal : public AudioOutput {
public:
    struct Play {
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
        std::int64_t startFrame = 0;
        std::int64_t stopFrame = -1;  // -1: still playing (or, for a one-shot, played out)
    };

    explicit SoundJournal(const Runtime& rt) : rt_(rt) {}

    int play(const std::string& clip, bool loop, float volume) override
    {
        plays_.push_back({clip, loop, volume, rt_.frameCount(), -1});
        return static_cast<int>(plays_.size()) - 1;
    }
    // Voices of an output used before this one are not ours: ignored.
    void stop(int voice) override
    {
        if (known(voice) && plays_[static_cast<std::size_t>(voice)].stopFrame < 0)
            plays_[static_cast<std::size_t>(voice)].stopFrame = rt_.frameCount();
    }
    bool isPlaying(int voice) const override
    {
        // Only loops are known to last; the mixer would know about the rest.
        return known(voice) && plays_[static_cast<std::size_t>(voice)].loop &&
               plays_[static_cast<std::size_t>(voice)].stopFrame < 0;
    }

    const std::vector<Play>& plays() const { return plays_; }

    // Loops of `clip` that are still playing now.
    int loopsPlaying(const std::string& clip) const
    {
        return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) {
            return p.clip == clip && p.loop && p.stopFrame < 0;
        }));
    }

private:
    bool known(int voice) const { return voice >= 0 && static_cast<std::size_t>(voice) < plays_.size(); }

    const Runtime& rt_;
    std::vector<Play> plays_;
};

// The 16-bit mono samples of one of the game's generated WAV files (a
// 44-byte header, then the samples), or none when the file is not there.
inline std::vector<std::int16_t> readGeneratedWav(const std::string& clip)
{
    std::ifstream in(findAssetsDir() + "/" + clip, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return samples;
}

// The run's sound as SDL_mixer adds it up: each voice scaled by its channel
// volume (0..128), added into 16-bit output that saturates at full scale.
// One channel of output stands for both, since every clip is mono.
struct OfflineMix {
    static constexpr int kRate = 44100;
    static constexpr int kFramesPerSecond = 60;

    std::vector<std::int16_t> samples;

    static OfflineMix of(const SoundJournal& journal, std::int64_t frames)
    {
        OfflineMix mix;
        mix.samples.assign(static_cast<std::size_t>(frames * kRate / kFramesPerSecond), 0);
        std::map<std::string, std::vector<std::int16_t>> clips;
        for (const auto& play : journal.plays()) {
            auto found = clips.find(play.clip);
            if (found == clips.end())
                found = clips.emplace(play.clip, readGeneratedWav(play.clip)).first;
            EXPECT_FALSE(found->second.empty()) << "no samples in " << play.clip;
            mix.add(play, found->second);
        }
        return mix;
    }

    int fullScaleSamples() const
    {
        return static_cast<int>(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) {
            return s >= 32767 || s <= -32768;
        }));
    }
    int peak() const
    {
        int p = 0;
        for (std::int16_t s : samples)
            p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }

private:
    void add(const SoundJournal::Play& play, const std::vector<std::int16_t>& clip)
    {
        if (clip.empty())
            return;
        const int channelVolume = static_cast<int>(std::lround(std::clamp(play.volume, 0.0f, 1.0f) * 128));
        const auto first = static_cast<std::size_t>(play.startFrame * kRate / kFramesPerSecond);
        const std::size_t end =
            play.stopFrame >= 0 ? static_cast<std::size_t>(play.stopFrame * kRate / kFramesPerSecond) : samples.size();
        const std::size_t last = play.loop ? std::min(end, samples.size())
                                           : std::min({end, samples.size(), first + clip.size()});
        for (std::size_t i = first; i < last; ++i) {
            const int scaled = clip[(i - first) % clip.size()] * channelVolume / 128;
            samples[i] = static_cast<std::int16_t>(std::clamp(samples[i] + scaled, -32768, 32767));
        }
    }
};

}  // namespace cs::test
