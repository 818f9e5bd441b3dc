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
    : assetsDir_(std::move(assetsDir)), log_(log), voiceOnChannel_(kChannels, -1), loopsOnChannel_(kChannels, false)
{
    openWithFallback();
}

SdlAudio::~SdlAudio()
{
    ahead_.reset();  // its chunks go before the mixer
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    if (silence_ != nullptr)
        Mix_FreeChunk(silence_);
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

void SdlAudio::decodeAhead(std::vector<std::string> clips)
{
    if (!open_ || clips.empty())
        return;
    ahead_ = std::make_unique<DecodeAhead<DecodedClip>>(
        std::move(clips), [dir = assetsDir_](const std::string& clip) { return decodeClip(dir, clip); },
        [](DecodedClip& decoded) { Mix_FreeChunk(decoded.chunk); },
        std::function<void()>{}, SDL_TLSCleanup);  // SDL's error text for the worker, as it ends
}

SdlAudio::DecodedClip SdlAudio::decodeClip(const std::string& assetsDir, const std::string& clip)
{
    // Opened here so a missing file is reported as such, not as a decoding error.
    SDL_RWops* file = SDL_RWFromFile((assetsDir + "/" + clip).c_str(), "rb");
    // The web build ships its clips as Ogg Vorbis, a tenth of the download:
    // clip.wav is then read from clip.ogg beside it.
    if (file == nullptr && clip.size() > 4 && clip.compare(clip.size() - 4, 4, ".wav") == 0)
        file = SDL_RWFromFile((assetsDir + "/" + clip.substr(0, clip.size() - 4) + ".ogg").c_str(), "rb");
    DecodedClip decoded;
    // Closed here, not by the mixer: it leaves the file open when it cannot
    // tell what kind of sound a file holds.
    decoded.chunk = file != nullptr ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (decoded.chunk == nullptr)
        decoded.error = Mix_GetError();  // this thread's own
    if (file != nullptr)
        SDL_RWclose(file);
    return decoded;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& clip)
{
    if (auto found = chunks_.find(clip); found != chunks_.end())
        return found->second;
    const DecodedClip decoded = ahead_ && ahead_->has(clip) ? ahead_->take(clip) : decodeClip(assetsDir_, clip);
    if (decoded.chunk == nullptr && filesArriving_)
        return nullptr;  // perhaps not here yet: asked again next time
    if (decoded.chunk == nullptr)
        log_.warning("sound clip " + clip + " not loaded: " + decoded.error);
    chunks_[clip] = decoded.chunk;
    return decoded.chunk;
}

bool SdlAudio::stillDecoding(const std::string& clip) const
{
    return chunks_.count(clip) == 0 && ahead_ && ahead_->has(clip) && !ahead_->ready(clip);
}

Mix_Chunk* SdlAudio::silence()
{
    if (silence_ == nullptr) {
        silentBytes_.assign(4096, 0);  // whole sample frames of any output format
        silence_ = Mix_QuickLoad_RAW(silentBytes_.data(), static_cast<Uint32>(silentBytes_.size()));
    }
    return silence_;
}

int SdlAudio::play(const std::string& clip, bool loop, float volume)
{
    if (!open_)
        return -1;
    // A loop whose clip is still being decoded (the first scene's music)
    // starts as silence on its channel and becomes the clip at the end of the
    // frame in which the decoding is done: the scene starts without waiting
    // for it, and the voice is a voice like any other meanwhile.
    const bool waits = loop && stillDecoding(clip);
    Mix_Chunk* chunk = waits ? silence() : chunkFor(clip);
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
    loopsOnChannel_[static_cast<std::size_t>(channel)] = loop;
    if (waits)
        waitingFor_[channel] = clip;
    else
        waitingFor_.erase(channel);
    if (loop) {
        // Held until the end of the frame, in case it takes over a loop of
        // the same clip that this frame stops.
        Mix_Pause(channel);
        loopsStarted_.push_back(channel);
    }
    return voice;
}

void SdlAudio::startDecodedLoops()
{
    for (auto waiting = waitingFor_.begin(); waiting != waitingFor_.end();) {
        const auto [channel, clip] = *waiting;
        if (stillDecoding(clip)) {
            ++waiting;
            continue;
        }
        waiting = waitingFor_.erase(waiting);
        Mix_Chunk* chunk = chunkFor(clip);
        // Stopped meanwhile, or the channel given to another sound.
        if (Mix_GetChunk(channel) != silence_ || Mix_Playing(channel) == 0)
            continue;
        if (chunk == nullptr) {
            Mix_HaltChannel(channel);
            continue;
        }
        const bool held = Mix_Paused(channel) != 0;
        Mix_PlayChannel(channel, chunk, -1);
        if (held)
            Mix_Pause(channel);
    }
}

void SdlAudio::endOfFrame()
{
    if (!open_)
        return;
    startDecodedLoops();
    for (const int started : loopsStarted_) {
        Mix_Chunk* clip = Mix_GetChunk(started);
        // (Two loops both waiting for their clips are not the same music.)
        const auto same = std::find_if(loopsStopped_.begin(), loopsStopped_.end(),
                                       [&](int stopped) { return clip != silence_ && Mix_GetChunk(stopped) == clip; });
        if (same == loopsStopped_.end()) {
            if (!paused_)
                Mix_Resume(started);
            continue;
        }
        // The music goes on where it was, as loud as the new source wants it.
        const int running = *same;
        loopsStopped_.erase(same);
        const int voice = voiceOnChannel_[static_cast<std::size_t>(started)];
        Mix_Volume(running, Mix_Volume(started, -1));
        Mix_HaltChannel(started);
        voiceOnChannel_[static_cast<std::size_t>(started)] = -1;
        voiceOnChannel_[static_cast<std::size_t>(running)] = voice;
        loopsOnChannel_[static_cast<std::size_t>(running)] = true;
        handedOver_[voice] = running;
    }
    for (const int stopped : loopsStopped_)
        Mix_HaltChannel(stopped);
    loopsStarted_.clear();
    loopsStopped_.clear();
    std::erase_if(handedOver_, [&](const auto& entry) { return !voiceIsCurrent(entry.first); });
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
    paused_ = paused;
    // A paused channel still counts as busy, so nothing new takes it over;
    // a clip started while paused goes to a free channel and plays.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int SdlAudio::channelOf(int voice) const
{
    const auto moved = handedOver_.find(voice);
    return moved != handedOver_.end() ? moved->second : voice % kChannels;
}

bool SdlAudio::voiceIsCurrent(int voice) const
{
    return open_ && voice >= 0 && voiceOnChannel_[static_cast<std::size_t>(channelOf(voice))] == voice;
}

void SdlAudio::stop(int voice)
{
    if (!voiceIsCurrent(voice))
        return;
    const int channel = channelOf(voice);
    voiceOnChannel_[static_cast<std::size_t>(channel)] = -1;
    const auto held = std::find(loopsStarted_.begin(), loopsStarted_.end(), channel);
    if (held != loopsStarted_.end())
        loopsStarted_.erase(held);  // started and stopped in one frame: never heard
    else if (loopsOnChannel_[static_cast<std::size_t>(channel)]) {
        loopsStopped_.push_back(channel);  // sounds on until the frame ends, for a source that may take it over
        return;
    }
    Mix_HaltChannel(channel);
}

bool SdlAudio::isPlaying(int voice) const
{
    return voiceIsCurrent(voice) && Mix_Playing(channelOf(voice)) != 0;
}

}  // namespace cs
