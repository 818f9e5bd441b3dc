#pragma once

#include <map>
#include <string>

namespace cs {

// Where sound sources send their clips. The SDL backend mixes them; the
// headless one only counts.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the clip and returns a voice number, or -1 when it cannot play.
    virtual int play(const std::string& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // A playing voice gets a new loudness (0 silences it and it plays on).
    // An output that cannot change it ignores the call.
    virtual void setVolume(int /*voice*/, float /*volume*/) {}
    // Holds every voice playing now where it is, or lets them go on; clips
    // started while paused play (the pause screen's clicks). An output that
    // cannot hold its voices ignores the call.
    virtual void setPaused(bool /*paused*/) {}
    // After each frame: an output that lets music run on from one source to
    // the next settles what the frame started and stopped.
    virtual void endOfFrame() {}
    // While some sound files are still on their way (a browser page's second
    // download), a clip not there yet is not reported as missing and is
    // looked for again when next played.
    virtual void setFilesArriving(bool /*arriving*/) {}
};

// Silence that remembers what it was asked to play.
class SilentAudio : public AudioOutput {
public:
    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPaused(bool paused) override { paused_ = paused; }
    int timesPlayed(const std::string& clip) const;
    // The loudness a voice was last given, or -1 for a voice never played.
    float volumeOf(int voice) const;
    bool paused() const { return paused_; }

private:
    std::map<int, float> volumes_;
    bool paused_ = false;
    std::map<int, bool> looping_;  // voices that never end by themselves
    std::map<std::string, int> plays_;
    int nextVoice_ = 0;
};

}  // namespace cs
