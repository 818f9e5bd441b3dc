#include "platform/sdl/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl/StderrCapture.h"

#include "platform/core/Runtime.h"

namespace cs {

namespace {

// A surface for PNG output in RGBA byte order.
SDL_Surface* makeRgbaSurface(int width, int height)
{
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error)
{
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace

SdlVideo::~SdlVideo()
{
    scene_.reset();  // its textures belong to the renderer
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlVideo::open(int width, int height, bool fullscreen, const std::string& assetsDir, Log& log,
                    std::string& error, const SceneAssets& firstScene)
{
    if (isOpen())
        return true;
    // The renderer takes longest to make (tens of milliseconds, an OpenGL
    // one most); the pictures, the fonts and the texts are got ready beside it.
    width = width > 0 ? width : kCanvasWidth;
    height = height > 0 ? height : kCanvasHeight;
    SceneAssets first = firstScene;
    first.pictures.insert(first.pictures.begin(), kIcon);
    const float textScale = std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
    auto ahead = std::make_unique<SceneRenderer::Ahead>(assetsDir, first, fullscreen ? 1.0f : textScale);
    // Touches are handled as fingers; they must not also arrive as mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (!startVideo(log, error))
        return false;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Crate Stack", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (window_ == nullptr) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        log.debug(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    // An OpenGL renderer makes SDL re-create the window, which hides it and
    // shows it again: the player did not hide it, so the game must not see it
    // (it would pause at once).
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // The canvas keeps its shape in any window; mouse events arrive in canvas pixels.
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
    setWindowIcon(*ahead);
    scene_ = std::make_unique<SceneRenderer>(renderer_, assetsDir, log, std::move(ahead));

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    log.debug(std::string("window open, renderer ") + (info.name != nullptr ? info.name : "?"));
    return true;
}

bool SdlVideo::startVideo(Log& log, std::string& error)
{
    if (videoStarted_)
        return true;
    // Without a display the windowing libraries print lines of their own
    // (Wayland's about XDG_RUNTIME_DIR); the player gets one line from us.
    StderrCapture capture;
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    std::string said = capture.take();
    const std::string reason = started ? "" : SDL_GetError();
    // SDL falls back to drawing offscreen when no display answers; a window
    // nobody can see would run for ever, so that counts as no display unless
    // SDL_VIDEODRIVER asked for it (tests, benchmarks, screenshots).
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const bool askedFor = asked != nullptr && driver != nullptr && std::strstr(asked, driver) != nullptr;
    if (started && (!unseen || askedFor)) {
        std::fputs(said.c_str(), stderr);
        videoStarted_ = true;
        return true;
    }
    if (started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    log.debug(std::string("no display: ") + (started ? std::string("only SDL's ") + driver + " video driver started" : reason) +
              (said.empty() ? "" : "; the video libraries said:\n" + said));
    error = kNoDisplay;
    return false;
}

double SdlVideo::refreshHz() const
{
    SDL_DisplayMode mode{};
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0)
        return 0.0;
    return mode.refresh_rate;
}

bool SdlVideo::vsync() const
{
    SDL_RendererInfo info{};
    return renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool SdlVideo::isFullscreen() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlVideo::toggleFullscreen()
{
    if (window_ != nullptr)
        SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlVideo::setWindowIcon(SceneRenderer::Ahead& ahead)
{
    SceneRenderer::DecodedPicture icon = ahead.takePicture(kIcon);
    if (icon.pixels != nullptr)
        SDL_SetWindowIcon(window_, icon.pixels);
    SceneRenderer::discardPicture(icon);
}

// ---------------------------------------------------------------- input

InputSnapshot SdlVideo::poll(InputSnapshot snap)
{
    bool spaceChanged = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handle(event, snap, spaceChanged);
    snap.focusLost = snap.focusLost || hiddenSincePoll_;
    hiddenSincePoll_ = false;
    snap.held = anyHeld();
    snap.position = pointer_;
    snap.positionKnown = pointerSeen_ && !spaceChanged;
    return snap;
}

void SdlVideo::handle(const SDL_Event& event, InputSnapshot& snap, bool& spaceChanged)
{
    switch (event.type) {
    case SDL_QUIT:
        snap.quit = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Held arrows and Tab walk on; no other key repeats.
        if (event.type == SDL_KEYDOWN)
            walk(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0, snap);
        if (event.key.repeat != 0)
            break;
        const bool down = event.type == SDL_KEYDOWN;
        if (down && event.key.keysym.sym == SDLK_F11)
            toggleFullscreen();
        // Escape and Back go one step back (the game decides where); only
        // the window's close button quits at once.
        if (down && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
            snap.back = true;
        if (down && event.key.keysym.sym == SDLK_p)
            snap.pauseKey = true;
        if (down && (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
            snap.confirm = true;
        if (event.key.keysym.sym == SDLK_SPACE && down != spaceHeld_) {
            spaceChanged = true;
            setHeld(spaceHeld_, down, snap);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        setPointer(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        setHeld(mouseHeld_, event.type == SDL_MOUSEBUTTONDOWN, snap);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerHeld_)
            setPointer(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_FINGERDOWN:
        if (fingerHeld_)
            break;  // only the first finger counts
        fingerId_ = event.tfinger.fingerId;
        setPointerFromFinger(event.tfinger.x, event.tfinger.y);
        setHeld(fingerHeld_, true, snap);
        break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (!fingerHeld_ || event.tfinger.fingerId != fingerId_)
            break;
        setPointerFromFinger(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERUP)
            setHeld(fingerHeld_, false, snap);
        break;
    case SDL_WINDOWEVENT:
        // What the window showed may be gone once it is uncovered, resized,
        // restored or given back the focus (a window manager that does not
        // say what it uncovered): a still screen, the pause screen above all,
        // would keep the hole until something moved.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_MAXIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            mustDraw_ = true;
        // A button or key let go in another window never comes back up here.
        // Hidden and shown again within one frame (SDL's offscreen driver
        // does that as it opens a window) is no reason to pause.
        if (event.window.event == SDL_WINDOWEVENT_HIDDEN)
            hiddenSincePoll_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SHOWN)
            hiddenSincePoll_ = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            event.window.event == SDL_WINDOWEVENT_HIDDEN) {
            snap.focusLost = snap.focusLost || event.window.event != SDL_WINDOWEVENT_HIDDEN;
            setHeld(mouseHeld_, false, snap);
            setHeld(fingerHeld_, false, snap);
            setHeld(spaceHeld_, false, snap);
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        mustDraw_ = true;  // the renderer lost what it had drawn
        break;
    default:
        break;
    }
}

void SdlVideo::walk(int key, bool shift, InputSnapshot& snap)
{
    switch (key) {
    case SDLK_UP:
        snap.up = true;
        break;
    case SDLK_DOWN:
        snap.down = true;
        break;
    case SDLK_LEFT:
        snap.left = true;
        break;
    case SDLK_RIGHT:
        snap.right = true;
        break;
    case SDLK_TAB:
        (shift ? snap.previous : snap.next) = true;
        break;
    default:
        break;
    }
}

void SdlVideo::setHeld(bool& source, bool down, InputSnapshot& snap)
{
    const bool wasHeld = anyHeld();
    source = down;
    if (!wasHeld && anyHeld())
        snap.pressed = true;
    if (wasHeld && !anyHeld())
        snap.released = true;
}

void SdlVideo::setPointer(float x, float y)
{
    pointer_ = Vec2{x, y};
    pointerSeen_ = true;
}

void SdlVideo::setPointerFromFinger(float normalisedX, float normalisedY)
{
    int windowWidth = kCanvasWidth;
    int windowHeight = kCanvasHeight;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    float x = normalisedX * static_cast<float>(windowWidth);
    float y = normalisedY * static_cast<float>(windowHeight);
    if (renderer_ != nullptr)
        SDL_RenderWindowToLogical(renderer_, static_cast<int>(x), static_cast<int>(y), &x, &y);
    setPointer(x, y);
}

// ---------------------------------------------------------------- output

bool SdlVideo::present(Runtime& runtime)
{
    if (!isOpen())
        return false;
    // Drawing is most of a frame's cost (in software nearly all of it): a
    // still screen is drawn once, not sixty times a second.
    const std::uint64_t fingerprint = scene_->fingerprint(runtime);
    if (!mustDraw_ && lastShown_ == &runtime && fingerprint == shownFingerprint_)
        return false;
    scene_->draw(runtime);
    SDL_RenderPresent(renderer_);
    lastShown_ = &runtime;
    shownFingerprint_ = fingerprint;
    mustDraw_ = false;
    return true;
}

bool SdlVideo::saveWindowScreenshot(const std::string& pngPath, std::string& error)
{
    if (!isOpen() || lastShown_ == nullptr) {
        error = "no window frame to take a screenshot of";
        return false;
    }
    // What was presented is gone from the back buffer; draw it again.
    scene_->draw(*lastShown_);
    // Read the whole output, letterbox bars included, then restore the canvas.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Surface* surface = makeRgbaSurface(width, height);
    bool ok = surface != nullptr;
    if (!ok)
        error = std::string("no surface for the screenshot: ") + SDL_GetError();
    if (ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the window: ") + SDL_GetError();
        ok = false;
    }
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
    ok = ok && savePng(surface, pngPath, error);
    SDL_FreeSurface(surface);
    return ok;
}

bool saveScreenshot(Runtime& runtime, const std::string& pngPath, int width, int height,
                    const std::string& assetsDir, Log& log, std::string& error,
                    const std::vector<SceneRenderer::Overlay>& overlays)
{
    if (width <= 0 || height <= 0) {
        error = "screenshot size must be positive, not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    SDL_Surface* surface = makeRgbaSurface(width, height);
    if (surface == nullptr) {
        error = std::string("no surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("no software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, kCanvasWidth, kCanvasHeight);
    {
        SceneRenderer scene(renderer, assetsDir, log);
        scene.setOverlays(overlays);
        scene.draw(runtime);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    const bool ok = savePng(surface, pngPath, error);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace cs
