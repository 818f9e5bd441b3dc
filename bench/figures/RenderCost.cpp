/*
 * Measures the CPU time of drawing a level with a full grid of crates through SDL's software
 * renderer, into a surface in memory. renderFigure starts the level, runs one frame, adds the
 * crates and then draws the same runtime again and again without advancing it. The first draws are
 * left out of the sum, and the rest are averaged.
 */
#include "bench/figures/RenderCost.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "bench/Clocks.h"
#include "bench/figures/BotRun.h"
#include "platform/core/Components.h"
#include "platform/base/Paths.h"
#include "platform/render/SceneRenderer.h"

namespace cs::bench {

namespace {

constexpr const char* kLevel = "Level10";
constexpr const char* kCrateTemplate = "CrateBoxes/Default";
constexpr int kColumns = 10;
constexpr int kRows = 10;
// Level10's camera shows 9.56 x 17 units around (0, 0); its platform's top is at y = -7.
constexpr float kColumnSpacing = 0.95f;
// Half a unit above the platform's top at -7, for a crate one unit high. The rows are one unit
// apart, so the tenth is centred at y = 2.5.
constexpr float kBottomRowY = -6.5f;
constexpr int kWarmUpFrames = 5;  // pictures and texts load on first use
constexpr int kTimedFrames = 200;

// 100 crates from the shipped template in a grid standing on the platform,
// all inside the camera's view.
bool addCrates(Runtime& rt)
{
    const GameObject* original = rt.findTemplate(kCrateTemplate);
    if (original == nullptr)
        return false;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            GameObject* crate = rt.instantiate(*original);
            // Centres the columns on x = 0, from -4.275 to 4.275. A crate one unit wide then
            // reaches 4.775, just inside the view's half width of 4.78.
            const float x = (static_cast<float>(c) - 0.5f * (kColumns - 1)) * kColumnSpacing;
            crate->setPosition({x, kBottomRowY + static_cast<float>(r), 0.0f});
        }
    return true;
}

}  // namespace

int renderFigure()
{
    BotRun run("cratestack-bench-render");
    if (std::string err = run.start(kLevel); !err.empty()) {
        std::fprintf(stderr, "render: %s: %s\n", kLevel, err.c_str());
        return 1;
    }
    Runtime& rt = run.runtime();
    rt.frame(1.0f / 60.0f);  // start hooks: the level's texts and panels take their first values
    // No rt.frame call follows, so physics gets no step in which to push or topple the crates, and
    // the draws share one still picture.
    if (!addCrates(rt)) {
        std::fprintf(stderr, "render: no template %s\n", kCrateTemplate);
        return 1;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                       SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null as well, so the single check below covers both
    // failures.
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "render: no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, kCanvasWidth, kCanvasHeight);
    double seconds = 0.0;
    {
        // The inner block ends the SceneRenderer's life before the SDL renderer it was given is
        // destroyed.
        SceneRenderer scene(renderer, findAssetsDir(), rt.log());
        for (int f = 0; f < kWarmUpFrames + kTimedFrames; ++f) {
            const double start = cpuSeconds();
            scene.draw(rt);
            // SDL may queue draw commands; flushing runs them inside the timed span, where
            // otherwise their cost could fall into a later frame or go unmeasured.
            SDL_RenderFlush(renderer);
            if (f >= kWarmUpFrames)
                seconds += cpuSeconds() - start;
        }
    }
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    int crates = 0;
    // Counts what is visible with the tag "Box", not the 100 added, so the printed number
    // describes the scene as drawn.
    rt.forEachLive([&](GameObject& o) { crates += o.tag() == "Box" && o.isVisible() ? 1 : 0; });
    std::printf("level=%s crates=%d width=%d height=%d ms_per_frame=%.3f\n", kLevel, crates,
                kCanvasWidth, kCanvasHeight, seconds * 1e3 / kTimedFrames);
    return 0;
}

}  // namespace cs::bench
