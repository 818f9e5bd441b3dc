#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/DecodeAhead.h"
#include "platform/base/Log.h"
#include "platform/core/Audio.h"

struct Mix_Chunk;

namespace cs {

// Sound through SDL_mixer. Clips are WAV files in the assets folder, loaded
// the first time they are played and kept, or decoded ahead on a worker
// (decodeAhead); a loop whose clip is still being decoded plays silence until
// it is. Without a sound device it falls
// back to SDL's dummy driver, and failing that stays silent; either way the
// game runs on and the log says so once.
//
// Music runs on: a loop stopped in the same frame as another source starts
// the same clip looping (a scene load from the menu to the shop, the level
// music handing over to an end panel's) keeps playing where it was, at the
// new source's volume, and the new source owns it. So within a frame a loop
// that starts is held and one that stops goes on sounding, until endOfFrame().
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
    void endOfFrame() override;
    void setFilesArriving(bool arriving) override { filesArriving_ = arriving; }

    // False when neither a device nor the dummy driver could be opened.
    bool isOpen() const { return open_; }

    // Starts decoding these clips (a scene's first sounds, its music above
    // all) so that playing them need not wait for the file.
    void decodeAhead(std::vector<std::string> clips);

private:
    struct DecodedClip {
        Mix_Chunk* chunk = nullptr;  // null when it failed
        std::string error;
    };
    // On any thread, once the mixer is open (it decodes to the mixer's format).
    static DecodedClip decodeClip(const std::string& assetsDir, const std::string& clip);

    bool openMixer(std::string& error);
    void openWithFallback();
    Mix_Chunk* chunkFor(const std::string& clip);
    bool stillDecoding(const std::string& clip) const;
    Mix_Chunk* silence();
    // Loops that began as silence become their clips once decoded.
    void startDecodedLoops();
    // A voice is a channel plus a play counter, so an old voice number never
    // refers to a later sound that happens to reuse the channel.
    int channelOf(int voice) const;
    static int mixerVolume(float volume);
    bool voiceIsCurrent(int voice) const;

    std::string assetsDir_;
    Log& log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null for clips that failed to load
    bool filesArriving_ = false;
    std::unique_ptr<DecodeAhead<DecodedClip>> ahead_;
    Mix_Chunk* silence_ = nullptr;  // stands in for a loop's clip still being decoded
    std::vector<unsigned char> silentBytes_;
    std::map<int, std::string> waitingFor_;  // channel -> the clip its silent loop waits for
    std::vector<int> voiceOnChannel_;
    std::vector<bool> loopsOnChannel_;
    int playsStarted_ = 0;
    bool paused_ = false;
    // This frame's loops: started (held) and stopped (still sounding), by channel.
    std::vector<int> loopsStarted_;
    std::vector<int> loopsStopped_;
    std::map<int, int> handedOver_;  // voice -> the channel whose music it took over
};

}  // namespace cs
