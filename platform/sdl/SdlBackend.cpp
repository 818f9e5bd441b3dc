#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/sdl/SdlAudio.h"

namespace cs {

SdlBackend::SdlBackend(std::string assetsDir, Log& log) : assetsDir_(std::move(assetsDir)), log_(log) {}

bool SdlBackend::open(int width, int height, bool fullscreen, std::string& error, const SceneAssets& firstScene)
{
    if (!video_.startVideo(log_, error))
        return false;
    // The sound opens once the renderer is made, and the first scene's clips
    // (its music) decode from then on: a loop whose clip is not decoded yet
    // starts as silence, so the first frame never waits for the music. Beside
    // the renderer they would cost more than they save: making it maps and
    // relocates the GL driver's libraries, and every thread of ours running
    // meanwhile (the mixer's, the decoder's) has each of those changes of the
    // address space stop it too (the pictures and texts are worth it: the
    // first frame needs them).
    if (!video_.open(width, height, fullscreen, assetsDir_, log_, error, firstScene))
        return false;
    audio_ = std::make_unique<SdlAudio>(assetsDir_, log_);
    audio_->decodeAhead(firstScene.clips);
#ifndef __EMSCRIPTEN__
    // (In a browser the page calls each frame when the display wants one,
    // requestAnimationFrame; sleeping here would only block the page.)
    pacer_ = std::make_unique<FramePacer>(video_.refreshHz(), video_.vsync());
    log_.debug("frames paced at " + std::to_string(std::lround(1.0 / std::chrono::duration<double>(pacer_->period()).count())) +
               " a second, " + (pacer_->sleeps() ? "by sleeping (no vsync)" : "by vsync"));
#endif
    return true;
}

void SdlBackend::addOverlay(SceneRenderer::Overlay overlay) { video_.scene().addOverlay(std::move(overlay)); }

InputSnapshot SdlBackend::poll()
{
    // The first frame is measured from its own input, as if the clock had
    // been running all along.
    if (!clockStarted_) {
        lastFrame_ = Clock::now();
        clockStarted_ = true;
    }
    // The pads are looked for once the first frame is on screen: starting
    // SDL's game controllers takes milliseconds, and no pad can act on a
    // frame not yet seen. Pads plugged in before are found then.
    if (!pads_ && firstFrameShown_)
        pads_ = std::make_unique<SdlGamepads>(log_);
    // The pads first: the window's poll empties SDL's queue.
    InputSnapshot snap;
    if (pads_)
        pads_->poll(snap);
    return video_.poll(snap);
}

float SdlBackend::frameSeconds()
{
    const auto now = Clock::now();
    const float seconds = clockStarted_ ? std::chrono::duration<float>(now - lastFrame_).count() : 0.0f;
    lastFrame_ = now;
    clockStarted_ = true;
    return std::min(seconds, kLongestFrameSeconds);
}

void SdlBackend::present(Runtime& runtime)
{
    runtime.audio().endOfFrame();
    const bool presented = video_.present(runtime);
    firstFrameShown_ = firstFrameShown_ || presented;
    if (pacer_) {
        const bool slept = pacer_->sleeps();
        pacer_->frameDone(presented);
        if (!slept && pacer_->sleeps())
            log_.debug("vsync does not hold frames back here; pacing them by sleeping");
    }
}

std::unique_ptr<AudioOutput> SdlBackend::makeAudio()
{
    if (audio_)
        return std::move(audio_);
    return std::make_unique<SdlAudio>(assetsDir_, log_);
}

bool SdlBackend::saveScreenshot(Runtime& /*runtime*/, const std::string& pngPath, std::string& error)
{
    // The window still holds the runtime of the last present().
    return video_.saveWindowScreenshot(pngPath, error);
}

}  // namespace cs
