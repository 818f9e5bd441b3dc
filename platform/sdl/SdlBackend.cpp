#include "platform/sdl/SdlBackend.h"

#include <algorithm>

#include "platform/sdl/SdlAudio.h"

namespace cs {

SdlBackend::SdlBackend(std::string assetsDir, Log& log) : assetsDir_(std::move(assetsDir)), log_(log) {}

bool SdlBackend::open(int width, int height, bool fullscreen, std::string& error)
{
    return video_.open(width, height, fullscreen, assetsDir_, log_, error);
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
    return video_.poll();
}

float SdlBackend::frameSeconds()
{
    const auto now = Clock::now();
    const float seconds = clockStarted_ ? std::chrono::duration<float>(now - lastFrame_).count() : 0.0f;
    lastFrame_ = now;
    clockStarted_ = true;
    return std::min(seconds, kLongestFrameSeconds);
}

void SdlBackend::present(Runtime& runtime) { video_.present(runtime); }

std::unique_ptr<AudioOutput> SdlBackend::makeAudio() { return std::make_unique<SdlAudio>(assetsDir_, log_); }

bool SdlBackend::saveScreenshot(Runtime& /*runtime*/, const std::string& pngPath, std::string& error)
{
    // The window still holds the runtime of the last present().
    return video_.saveWindowScreenshot(pngPath, error);
}

}  // namespace cs
