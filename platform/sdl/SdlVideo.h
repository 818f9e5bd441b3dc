#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/SceneAssets.h"
#include "platform/base/Log.h"
#include "platform/render/SceneRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace cs {

class Runtime;

// The game window: a resizable portrait window whose reference canvas is
// letterboxed into it, and the input that arrives there.
class SdlVideo {
public:
    SdlVideo() = default;
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Opens the window (sizes of 0 take the default) with a vsynced
    // accelerated renderer, or a software one when that is not available.
    // Pictures come from assetsDir; the log must outlive the window. The
    // pictures of the first scene are decoded while the
    // renderer is being made, and so are its texts.
    // With no display to show it on (SDL fell back to its offscreen or dummy
    // driver without being asked), open() fails with the error kNoDisplay.
    bool open(int width, int height, bool fullscreen, const std::string& assetsDir, Log& log,
              std::string& error, const SceneAssets& firstScene = {});
    bool isOpen() const { return renderer_ != nullptr; }
    // Starts SDL's video (open() does it too); false and the reason
    // (kNoDisplay when there is no display). Once started it stays started.
    bool startVideo(Log& log, std::string& error);
    static constexpr const char* kNoDisplay = "no display found";

    // The refresh rate of the window's display, 0 when it does not say.
    double refreshHz() const;
    // Whether presenting waits for the display (the renderer says so).
    bool vsync() const;
    bool isFullscreen() const;
    // F11: full screen (at the desktop's size) or back to the window.
    void toggleFullscreen();

    // Everything that happened since the previous call. Mouse left button,
    // the first finger and Space are the primary pointer; a press and a
    // release within one frame both count. A Space press carries no position,
    // so it drops a box but clicks no button. What snap already says (the
    // gamepads') is kept.
    InputSnapshot poll(InputSnapshot snap = {});

    // Draws the scene (and the overlays) and shows it, unless the window
    // already shows exactly that picture; returns whether it drew.
    bool present(Runtime& runtime);
    // Saves the whole window, letterbox included, as PNG: the scene of the
    // last present() drawn once more (that runtime must still be alive).
    bool saveWindowScreenshot(const std::string& pngPath, std::string& error);

    // Where overlays are added; only after open().
    SceneRenderer& scene() { return *scene_; }

private:
    void handle(const SDL_Event& event, InputSnapshot& snap, bool& spaceChanged);
    // The arrows and Tab (Shift+Tab back) walk the buttons.
    static void walk(int key, bool shift, InputSnapshot& snap);
    // Sets one source of the primary pointer, noting a press or a release
    // when the pointer as a whole goes down or up.
    void setHeld(bool& source, bool down, InputSnapshot& snap);
    bool anyHeld() const { return mouseHeld_ || fingerHeld_ || spaceHeld_; }
    void setPointer(float x, float y);
    // Finger positions come normalised to the window.
    void setPointerFromFinger(float normalisedX, float normalisedY);
    void setWindowIcon(SceneRenderer::Ahead& ahead);
    static constexpr const char* kIcon = "cratestack.png";

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    Runtime* lastShown_ = nullptr;
    std::uint64_t shownFingerprint_ = 0;
    bool hiddenSincePoll_ = false;  // and not shown again
    bool mustDraw_ = true;  // the window lost what it showed (uncovered, resized) or shows nothing yet

    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    bool spaceHeld_ = false;
    std::int64_t fingerId_ = 0;  // the finger that counts while fingerHeld_
    Vec2 pointer_;
    bool pointerSeen_ = false;
};

// Draws the scene into a width x height PNG without any window: needs
// neither a display nor SDL's video system. Overlays draw as on screen.
bool saveScreenshot(Runtime& runtime, const std::string& pngPath, int width, int height,
                    const std::string& assetsDir, Log& log, std::string& error,
                    const std::vector<SceneRenderer::Overlay>& overlays = {});

}  // namespace cs
