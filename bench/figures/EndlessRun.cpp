/*
 * Times 60,000 turns of a bot playing Endless and prints their cost and the crates counted. A turn
 * is a frame or, once the bot has watched the end, a restart; both are timed and both count as
 * frames. A finished run's crates are added before its restart, and the last run's after the loop.
 */
#include "bench/figures/EndlessRun.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Clocks.h"
#include "bench/figures/BotRun.h"
#include "level/GameManager.h"

namespace cs::bench {

namespace {
constexpr long kFrames = 60000;
constexpr double kFrameSeconds = 1.0 / 60.0;

// 0 while there is no GameManager.
int countedThisRun() { return GameManager::instan ? GameManager::instan->surv : 0; }
}  // namespace

int endlessRunFigure()
{
    BotRun run("cratestack-bench-endless-run");
    if (std::string err = run.start("Endless"); !err.empty()) {
        std::fprintf(stderr, "endless-run: %s\n", err.c_str());
        return 1;
    }
    std::vector<double> frameUs;
    frameUs.reserve(kFrames);
    int counted = 0;
    int replays = 0;
    int maxAwake = 0;
    int tallest = 0;
    double cpu = 0.0;
    for (long f = 0; f < kFrames; ++f) {
        // Asked once and kept, because a restart replaces the bot that gives the answer.
        const bool replay = run.botDone();
        if (replay)
            counted += countedThisRun();
        const double start = cpuSeconds();
        if (replay)
            run.restart();
        else
            run.frame();
        const double seconds = cpuSeconds() - start;
        cpu += seconds;
        frameUs.push_back(seconds * 1e6);
        replays += replay ? 1 : 0;
        maxAwake = std::max(maxAwake, run.runtime().physics().world().awakeBodyCount());
        tallest = std::max(tallest, countedThisRun());
    }
    counted += countedThisRun();
    std::sort(frameUs.begin(), frameUs.end());
    // Sorted ascending, so index 60,000 * 99 / 100 = 59,400 leaves 599 times above it.
    const double p99 = frameUs[frameUs.size() * 99 / 100];
    std::printf("counted=%d frames=%ld replays=%d tallest_run=%d max_awake=%d p99_frame_us=%.1f max_frame_us=%.1f "
                "sim_per_cpu=%.1f\n",
                counted, kFrames, replays, tallest, maxAwake, p99, frameUs.back(),
                static_cast<double>(kFrames) * kFrameSeconds / cpu);
    return 0;
}

}  // namespace cs::bench
