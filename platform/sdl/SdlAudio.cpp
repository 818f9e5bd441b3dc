#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/sdl/StderrCapture.h"

namespace cs {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 1024;
// Voice numbers count plays; they wrap well before an int would overflow.
constexpr int kPlayCountWrap = INT_MAX / SdlAudio::kChannels;

}  // namespace

SdlAudio::SdlAudio(std::string assetsDir, Log& log)
    : assetsDir_(std::move(assetsDir)), log_(log), voiceOnChannel_(kChannels, -1)
{
    openWithFallback();
}

SdlAudio::~SdlAudio()
{
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_)
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openMixer(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferSamples) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlAudio::openWithFallback()
{
    std::string reason;
    // The sound libraries print their own lines while they look for a device
    // (ALSA alone prints eight when there is none). With a device those lines
    // go on to stderr as before; without one the warning below sums them up
    // and they go to the debug log.
    StderrCapture capture;
    const bool opened = openMixer(reason);
    std::string said = capture.take();
    if (opened) {
        std::fputs(said.c_str(), stderr);
        return;
    }
    // No usable device: the dummy driver still runs the mixer (clips start and
    // end on time), so the game behaves the same, only without sound. The
    // hint goes once the mixer is open, so a later open looks for a device again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyError;
    openMixer(dummyError);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    log_.warning("no sound device (" + reason + "); sound is off");
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    if (!said.empty())
        log_.debug("the sound library said:\n" + said);
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& clip)
{
    if (auto found = chunks_.find(clip); found != chunks_.end())
        return found->second;
    const std::string path = assetsDir_ + "/" + clip;
    // Opened here so a missing file is reported as such, not as a decoding error.
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb"))
        chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk == nullptr)
        log_.warning("sound clip " + clip + " not loaded: " + Mix_GetError());
    chunks_[clip] = chunk;
    return chunk;
}

int SdlAudio::play(const std::string& clip, bool loop, float volume)
{
    if (!open_)
        return -1;
    Mix_Chunk* chunk = chunkFor(clip);
    if (chunk == nullptr)
        return -1;
    // Pick the channel first so its volume is right from the first sample.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0)
        return -1;  // all channels busy
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        return -1;
    playsStarted_ = (playsStarted_ + 1) % kPlayCountWrap;
    const int voice = playsStarted_ * kChannels + channel;
    voiceOnChannel_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlAudio::mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::setVolume(int voice, float volume)
{
    if (voiceIsCurrent(voice))
        Mix_Volume(channelOf(voice), mixerVolume(volume));
}

void SdlAudio::setPaused(bool paused)
{
    if (!open_)
        return;
    // A paused channel still counts as busy, so nothing new takes it over;
    // a clip started while paused goes to a free channel and plays.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int SdlAudio::channelOf(int voice) const { return voice % kChannels; }

bool SdlAudio::voiceIsCurrent(int voice) const
{
    return open_ && voice >= 0 && voiceOnChannel_[static_cast<std::size_t>(channelOf(voice))] == voice;
}

void SdlAudio::stop(int voice)
{
    if (voiceIsCurrent(voice))
        Mix_HaltChannel(channelOf(voice));
}

bool SdlAudio::isPlaying(int voice) const
{
    return voiceIsCurrent(voice) && Mix_Playing(channelOf(voice)) != 0;
}

}  // namespace cs
