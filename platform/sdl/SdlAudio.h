#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/base/Log.h"

struct Mix_Chunk;

namespace cs {

// Sound through SDL_mixer. Clips are WAV files in the assets folder, loaded
// the first time they are played and kept. Without a sound device it falls
// back to SDL's dummy driver, and failing that stays silent; either way the
// game runs on and the log says so once.
class SdlAudio : public AudioOutput {
public:
    static constexpr int kChannels = 32;

    SdlAudio(std::string assetsDir, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPaused(bool paused) override;

    // False when neither a device nor the dummy driver could be opened.
    bool isOpen() const { return open_; }

private:
    bool openMixer(std::string& error);
    void openWithFallback();
    Mix_Chunk* chunkFor(const std::string& clip);
    // A voice is a channel plus a play counter, so an old voice number never
    // refers to a later sound that happens to reuse the channel.
    int channelOf(int voice) const;
    static int mixerVolume(float volume);
    bool voiceIsCurrent(int voice) const;

    std::string assetsDir_;
    Log& log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null for clips that failed to load
    std::vector<int> voiceOnChannel_;
    int playsStarted_ = 0;
};

}  // namespace cs
