#include "platform/core/Audio.h"

namespace cs {

int SilentAudio::play(const std::string& clip, bool loop, float /*volume*/)
{
    ++plays_[clip];
    int voice = nextVoice_++;
    looping_[voice] = loop;
    return voice;
}

void SilentAudio::stop(int voice) { looping_.erase(voice); }

bool SilentAudio::isPlaying(int voice) const
{
    // Without a mixer only looping clips are known to be still going.
    auto it = looping_.find(voice);
    return it != looping_.end() && it->second;
}

int SilentAudio::timesPlayed(const std::string& clip) const
{
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

}  // namespace cs
