// The game in a browser page. The browser calls one frame at a time (on each
// animation frame, usually 60 a second); there is no loop of our own, since
// a page that never returns to the browser shows nothing.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/Options.h"
#include "platform/core/Components.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVideo.h"

namespace {

// Where web/cmake/Program.cmake packs the game's files.
constexpr const char* kDataDir = "/game/data";
constexpr const char* kAssetsDir = "/game/assets";

struct WebRun {
    std::unique_ptr<cs::Game> game;
    cs::SdlVideo video;
    std::unique_ptr<cs::Autoplay> bot;
    double lastMs = 0;
};
WebRun* run = nullptr;

void frame(void*)
{
    cs::InputSnapshot in = run->video.poll();
    if (run->bot && run->bot->wantsTap())
        in.pressed = in.released = true;
    const double now = emscripten_get_now();
    const float dt = static_cast<float>(std::min((now - run->lastMs) / 1000.0, 0.1));
    run->lastMs = now;
    run->game->runtime().frame(dt, in);
    run->video.present(run->game->runtime());
}

}  // namespace

// For the browser test: the game's one-line report (scene, coins, balance).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cratestack_report()
{
    static std::string text;
    text = run != nullptr ? run->game->report() : "{}";
    return text.c_str();
}

// For the browser test: "x,y" of the named object in canvas pixels, "" when
// the scene has no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cratestack_object_position(const char* name)
{
    static std::string text;
    text.clear();
    if (run == nullptr)
        return text.c_str();
    if (cs::GameObject* o = run->game->runtime().find(name)) {
        const cs::Vec3 p = o->position();
        text = std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return text.c_str();
}

// For the browser test, which taps like a player who watches the swing:
// whether the bot would tap now (the held crate hangs over the stack).
extern "C" EMSCRIPTEN_KEEPALIVE int cratestack_bot_would_tap()
{
    if (run == nullptr)
        return 0;
    static cs::Autoplay* eyes = new cs::Autoplay(run->game->runtime());
    return eyes->wantsTap() ? 1 : 0;
}

int main(int argc, char** argv)
{
    setenv("CRATESTACK_DATA", kDataDir, 0);
    setenv("CRATESTACK_ASSETS", kAssetsDir, 0);
    cs::Options options;
    if (int code = cs::parseOptions(argc, argv, options); code != 0)
        return code < 0 ? 0 : code;
    run = new WebRun;  // lives as long as the page
    run->game = std::make_unique<cs::Game>(options);
    if (std::string err = run->game->setUp(); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        return 2;
    }
    std::string error;
    if (!run->video.open(options.windowWidth, options.windowHeight, false, kAssetsDir, run->game->runtime().log(),
                         error)) {
        std::cerr << "cratestack: cannot open a window: " << error << '\n';
        return 1;
    }
    run->game->runtime().setAudio(std::make_unique<cs::SdlAudio>(kAssetsDir, run->game->runtime().log()));
    if (std::string err = run->game->runtime().loadSceneNow(options.scene); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        return 2;
    }
    if (options.autoplay)
        run->bot = std::make_unique<cs::Autoplay>(run->game->runtime());
    run->lastMs = emscripten_get_now();
    // 0 frames a second: on the browser's animation frames.
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}
