/*
 * Reads this process's resident memory around long headless bot play, to show whether it keeps
 * growing. One figure stays in Endless and replays whenever the bot is done; the other walks
 * through the levels by loading scene after scene. Both start a BotRun, take an early reading, and
 * print it beside the final and the peak one.
 */
#include "bench/figures/MemoryUse.h"

#include <array>
#include <cstdio>
#include <string>

#include "bench/figures/BotRun.h"
#include "bench/figures/Measures.h"

namespace cs::bench {

namespace {

constexpr long kEndlessFrames = 36000;
constexpr int kLoads = 200;
// Ten loads cover the first five levels, each loaded twice. Growth after that reading still
// includes whatever the other five bring in on first use.
constexpr int kEarlyLoads = 10;
constexpr int kFramesPerLoad = 30;  // start hooks, a crate or two swinging, the panels set up
const std::array<const char*, 10> kLevels = {"Level1", "Level2", "Level3", "Level4", "Level5",
                                             "Level6", "Level7", "Level8", "Level9", "Level10"};

}  // namespace

int endlessMemoryFigure()
{
    BotRun run("cratestack-bench-endless-memory");
    if (std::string err = run.start("Endless"); !err.empty()) {
        std::fprintf(stderr, "endless-memory: %s\n", err.c_str());
        return 1;
    }
    const double afterLoad = residentMegabytes();
    int replays = 0;
    for (long f = 0; f < kEndlessFrames; ++f) {
        // A restart takes up one turn of the loop in place of a frame, so with 12 replays 35,988
        // frames are played although 36,000 is printed.
        if (run.botDone()) {
            run.restart();
            ++replays;
        } else {
            run.frame();
        }
    }
    std::printf("frames=%ld replays=%d rss_after_load_mb=%.1f rss_end_mb=%.1f peak_rss_mb=%.1f\n", kEndlessFrames,
                replays, afterLoad, residentMegabytes(), peakResidentMegabytes());
    return 0;
}

int levelLoadsMemoryFigure()
{
    BotRun run("cratestack-bench-load-memory");
    if (std::string err = run.start(kLevels[0]); !err.empty()) {
        std::fprintf(stderr, "load-memory: %s\n", err.c_str());
        return 1;
    }
    double afterEarly = 0.0;
    // Load 20 gives index 9, Level10, and load 21 gives 10 % 10 = 0, Level1 again, so 200 loads
    // visit each level 20 times.
    for (int load = 1; load <= kLoads; ++load) {
        // Loads 1 and 2 are a level and its replay, 3 and 4 the next level, and so on.
        const char* scene = kLevels[static_cast<std::size_t>((load - 1) / 2) % kLevels.size()];
        // Load 1 was already made by run.start above, so requests begin with the second.
        if (load > 1 && !run.runtime().requestSceneLoad(scene)) {
            std::fprintf(stderr, "load-memory: cannot load %s\n", scene);
            return 1;
        }
        for (int f = 0; f < kFramesPerLoad; ++f)
            run.frame();
        if (load == kEarlyLoads)
            afterEarly = residentMegabytes();
    }
    std::printf("loads=%d rss_after_%d_mb=%.1f rss_after_%d_mb=%.1f peak_rss_mb=%.1f\n", kLoads, kEarlyLoads,
                afterEarly, kLoads, residentMegabytes(), peakResidentMegabytes());
    return 0;
}

}  // namespace cs::bench
