#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Backend.h"
#include "platform/core/SceneAssets.h"
#include "platform/render/SceneRenderer.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlVideo.h"

namespace cs {

// The backend of a real run: the game window with its input and the
// gamepads, SDL_mixer for sound, and the wall clock for the length of a frame. Frames come no faster
// than the display shows them (FramePacer).
class SdlBackend : public Backend {
public:
    // The longest frame the game is told about: a long stall (a dragged
    // window, a debugger) must not fling the crates.
    static constexpr float kLongestFrameSeconds = 0.1f;

    // Pictures and sounds come from assetsDir; the log must outlive the backend.
    SdlBackend(std::string assetsDir, Log& log);

    // Opens the window (sizes of 0 take the canvas size) and the sound;
    // false and the reason when there is no window. What the first scene
    // shows and plays is decoded while the window opens.
    bool open(int width, int height, bool fullscreen, std::string& error, const SceneAssets& firstScene = {});
    // Drawn over the game on every frame (ad screens); only after open().
    void addOverlay(SceneRenderer::Overlay overlay);

    InputSnapshot poll() override;
    float frameSeconds() override;
    void present(Runtime& runtime) override;
    std::unique_ptr<AudioOutput> makeAudio() override;
    // The whole window, letterbox included.
    bool saveScreenshot(Runtime& runtime, const std::string& pngPath, std::string& error) override;
    void setFilesArriving(bool arriving) override { video_.scene().setFilesArriving(arriving); }

private:
    using Clock = std::chrono::steady_clock;

    std::string assetsDir_;
    Log& log_;
    SdlVideo video_;
    std::unique_ptr<SdlAudio> audio_;  // from open() until makeAudio() hands it over
    std::unique_ptr<FramePacer> pacer_;  // once the window is open
    std::unique_ptr<SdlGamepads> pads_;  // once the first frame is on screen
    bool firstFrameShown_ = false;
    Clock::time_point lastFrame_;
    bool clockStarted_ = false;
};

}  // namespace cs
