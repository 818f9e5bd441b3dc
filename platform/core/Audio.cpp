/*
 * Stands in for a mixer by bookkeeping alone: play() hands out a fresh voice number, and the
 * records kept under it answer the later questions.
 */
#include "platform/core/Audio.h"

namespace cs {

int SilentAudio::play(const std::string& clip, bool loop, float volume)
{
    ++plays_[clip];
    int voice = nextVoice_++;
    volumes_[voice] = volume;
    looping_[voice] = loop;
    return voice;
}

// Drops only the loop record; volumeOf() still answers for a stopped voice.
void SilentAudio::stop(int voice) { looping_.erase(voice); }

bool SilentAudio::isPlaying(int voice) const
{
    // Without a mixer only looping clips are known to be still going.
    auto it = looping_.find(voice);
    return it != looping_.end() && it->second;
}

void SilentAudio::setVolume(int voice, float volume)
{
    // A voice never played gets no record here, so volumeOf() keeps giving -1 for it.
    if (volumes_.count(voice) != 0)
        volumes_[voice] = volume;
}

float SilentAudio::volumeOf(int voice) const
{
    auto it = volumes_.find(voice);
    return it == volumes_.end() ? -1.0f : it->second;
}

int SilentAudio::timesPlayed(const std::string& clip) const
{
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

}  // namespace cs
