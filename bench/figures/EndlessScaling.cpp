/*
 * Compares the CPU time of a frame at about 50 counted crates with one at about 1,000. The bot
 * plays until the count reaches 1,010 or the frame limit runs out, starting again after each fall.
 * Times from every attempt gather in the same two windows. Without a frame in the high window the
 * figure fails; otherwise medians and 99th percentiles are printed.
 */
#include "bench/figures/EndlessScaling.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/Clocks.h"
#include "bench/figures/BotRun.h"
#include "level/GameManager.h"

namespace cs::bench {

namespace {

// Frames are taken while the tower of the run holds this many counted crates
// and up to ten more (about 900 frames each).
constexpr int kLow = 50;
constexpr int kHigh = 1000;
constexpr int kWindow = 10;
constexpr long kFrameLimit = 400000;  // about 1.9 hours of play
constexpr unsigned kAimSeed = 1;

int countedThisRun() { return GameManager::instan ? GameManager::instan->surv : 0; }

// Sorts its own copy. Of 900 times, 50 picks index 450 and 99 picks index 891.
double percentile(std::vector<double> v, int pct)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<std::size_t>(pct) / 100];
}

}  // namespace

int endlessScalingFigure(float aimError)
{
    const bool leaning = aimError > 0.0f;
    BotRun run("cratestack-bench-endless-scaling");
    if (std::string err = run.start("Endless"); !err.empty()) {
        std::fprintf(stderr, "endless-scaling: %s\n", err.c_str());
        return 1;
    }
    if (leaning)
        run.setAimError(aimError, kAimSeed);
    std::vector<double> low;
    std::vector<double> high;
    int counted = 0;
    int replays = 0;
    int tallest = 0;
    long frames = 0;
    for (; frames < kFrameLimit && countedThisRun() < kHigh + kWindow; ++frames) {
        // A restart uses up one turn of the frame limit but is not timed, so loading the scene
        // stays out of both windows.
        if (run.botDone()) {
            counted += countedThisRun();
            run.restart();
            ++replays;
            continue;
        }
        // Read before the frame, which may count another crate: the frame that goes from 59 to 60
        // still belongs to the low window.
        const int height = countedThisRun();
        const double start = cpuSeconds();
        run.frame();
        const double us = (cpuSeconds() - start) * 1e6;
        if (height >= kLow && height < kLow + kWindow)
            low.push_back(us);
        if (height >= kHigh && height < kHigh + kWindow)
            high.push_back(us);
        tallest = std::max(tallest, countedThisRun());
    }
    counted += countedThisRun();
    if (high.empty()) {
        std::fprintf(stderr, "endless-scaling: the tower never reached %d crates in %ld frames (tallest %d)\n", kHigh,
                     frames, tallest);
        return 1;
    }
    std::printf("bot=%s aim_error=%.3f frames=%ld replays=%d tallest_run=%d median_50_us=%.1f median_1000_us=%.1f p99_50_us=%.1f "
                "p99_1000_us=%.1f counted=%d\n",
                leaning ? "leaning" : "column", aimError, frames, replays, tallest, percentile(low, 50), percentile(high, 50),
                percentile(low, 99), percentile(high, 99), counted);
    return 0;
}

}  // namespace cs::bench
