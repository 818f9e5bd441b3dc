// The game in a browser page. The browser calls one frame at a time, on its
// animation frames (usually 60 a second): a page that ran a loop of its own
// would never show anything. It is the same frame the desktop runs.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/Options.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/store/HostStorage.h"

namespace {

// Where web/cmake/Program.cmake packs the game's files.
constexpr const char* kDataDir = "/game/data";
constexpr const char* kAssetsDir = "/game/assets";

cs::Game* game = nullptr;  // lives as long as the page

// The game has stopped, or never started (a bad ?args=, unreadable data):
// the page says so, with the last message, and offers to start again.
int stopped(int code)
{
    emscripten_run_script(("cratestackTab.ended(" + std::to_string(code) + ")").c_str());
    return code;
}

void runFrame()
{
    if (game->frame())
        return;
    // The run is over (the player quit).
    emscripten_cancel_main_loop();
    stopped(game->finish());
}

}  // namespace

// For the browser test: the game's one-line report (scene, coins, balance).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cratestack_report()
{
    static std::string text;
    text = game != nullptr ? game->report() : "{}";
    return text.c_str();
}

// For the browser test: the line over a watched code ("Catching up to the
// fall… 40%", "The saved fall …", "Replay 0:03 / 0:12 …"), "" when none is
// watched, then '|' and how the last watch ended: 0 not yet, 1 as recorded,
// 2 otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cratestack_watching()
{
    static std::string text;
    text.clear();
    if (game != nullptr)
        text = game->watchLine() + "|" + std::to_string(static_cast<int>(game->lastWatchEnd()));
    return text.c_str();
}

// For the browser test: "x,y" of the named object in canvas pixels, "" when
// the scene has no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cratestack_object_position(const char* name)
{
    static std::string text;
    text.clear();
    if (game == nullptr)
        return text.c_str();
    if (const cs::GameObject* o = game->runtime().find(name)) {
        const cs::Vec3 p = o->position();
        text = std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return text.c_str();
}

// For the browser test: what the named object's sound does: "playing",
// "missed" (its file was not here yet when it was to start), "stopped", or
// "" when the scene has no such object or it has no sound.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cratestack_sound_state(const char* name)
{
    const cs::GameObject* o = game != nullptr ? game->runtime().find(name) : nullptr;
    const cs::SoundSource* sound = o != nullptr ? o->get<cs::SoundSource>() : nullptr;
    if (sound == nullptr)
        return "";
    return sound->isPlaying() ? "playing" : sound->missedClip() ? "missed" : "stopped";
}

// For the browser test: 1 while reduced motion is on (the page's
// prefers-reduced-motion starts it until the player chooses).
extern "C" EMSCRIPTEN_KEEPALIVE int cratestack_reduced_motion()
{
    return game != nullptr && game->runtime().reducedMotion() ? 1 : 0;
}

// For the browser test: 1 while the game is paused.
extern "C" EMSCRIPTEN_KEEPALIVE int cratestack_paused()
{
    return game != nullptr && game->runtime().paused() ? 1 : 0;
}

// For the browser test, which taps like a player who watches the swing:
// whether the bot would tap now (the held crate hangs over the stack).
extern "C" EMSCRIPTEN_KEEPALIVE int cratestack_bot_would_tap()
{
    if (game == nullptr)
        return 0;
    static cs::Autoplay* eyes = new cs::Autoplay(game->runtime());
    return eyes->wantsTap() ? 1 : 0;
}

// From the page (web/saves.js): why progress is not reaching the browser's
// storage ("" once it is again). The game's red strip and its report say so.
extern "C" EMSCRIPTEN_KEEPALIVE void cratestack_storage_trouble(const char* why)
{
    cs::HostStorage::setTrouble(why != nullptr ? why : "");
}

// From the page: the browser's answer to keeping the site's storage for good.
extern "C" EMSCRIPTEN_KEEPALIVE void cratestack_storage_persisted(int granted)
{
    cs::HostStorage::setKeeping(granted != 0 ? cs::HostStorage::Keeping::ForGood
                                             : cs::HostStorage::Keeping::MayBeCleared);
}

int main(int argc, char** argv)
{
    // The page's files are where we packed them, not beside a program file.
    setenv("CRATESTACK_DATA", kDataDir, 0);
    setenv("CRATESTACK_ASSETS", kAssetsDir, 0);
    cs::Options options;
    // A page without ?args= (every player's) starts with the defaults: the
    // option parser's set-up alone took 0.1 s of the start at CPU x4.
    if (argc > 1) {
        if (int code = cs::parseOptions(argc, argv, options); code != 0)
            return stopped(code < 0 ? 0 : code);
    }
    // Players who asked their system for less motion get reduced motion
    // until they choose otherwise in the settings.
    options.systemPrefersReducedMotion =
        EM_ASM_INT({ return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0; }) != 0;
    game = new cs::Game(options);
    if (std::string err = game->setUp(); !err.empty()) {
        std::cerr << "cratestack: " << err << '\n';
        return stopped(2);
    }
    if (int code = game->start(); code != 0)
        return stopped(code);
    // 0 frames a second: on the browser's animation frames. The call returns
    // at once and main() ends; the page and the game go on.
    emscripten_set_main_loop(runFrame, 0, false);
    return 0;
}
