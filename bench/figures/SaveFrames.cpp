/*
 * Compares the frames in which the coin balance changes with the other frames of the same Endless
 * run. The bot plays until enough saving frames are collected or the frame limit is reached, each
 * frame's duration going into one of two lists. Syncs are counted alongside, and the end prints
 * the longest and 99th percentile of both lists with the syncs made on the game thread.
 */
#include "bench/figures/SaveFrames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures/BotRun.h"
#include "bench/figures/Measures.h"
#include "bench/figures/SyncCounter.h"
#include "level/GameManager.h"

namespace cs::bench {

namespace {
constexpr int kSaves = 1000;
constexpr long kFrameLimit = 600000;  // a bot that stops counting crates is reported, not waited for
}  // namespace

int saveFramesFigure()
{
    using Clock = std::chrono::steady_clock;
    BotRun run("cratestack-bench-save-frames");
    if (std::string err = run.start("Endless"); !err.empty()) {
        std::fprintf(stderr, "save-frames: %s\n", err.c_str());
        return 1;
    }
    std::vector<double> saveFrameMs;
    std::vector<double> otherFrameMs;
    saveFrameMs.reserve(kSaves);
    // Begun after the first scene load, so the count belongs to the play loop; restarts inside the
    // loop fall within it, although their time enters neither list.
    startCountingSyncs();
    long frames = 0;
    while (static_cast<int>(saveFrameMs.size()) < kSaves && frames < kFrameLimit) {
        if (run.botDone()) {
            run.restart();  // a scene load, not a frame of play
            continue;
        }
        // A change in the balance is what marks a saving frame, so several coins gained in one
        // frame still make one sample.
        const int coinsBefore = GameManager::TotalCoins;
        // Wall-clock time, because a frame held up by the disk uses little CPU time while it
        // waits.
        const auto start = Clock::now();
        run.frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
        (GameManager::TotalCoins != coinsBefore ? saveFrameMs : otherFrameMs).push_back(ms);
    }
    const SyncCounts syncs = syncCounts();
    const auto saves = static_cast<int>(saveFrameMs.size());
    // Too few samples is a failure, not a weaker figure, and it also keeps the division by saves
    // below away from zero.
    if (saves < kSaves) {
        std::fprintf(stderr, "save-frames: only %d frames saved coins in %ld frames\n", saves, frames);
        return 1;
    }
    // A share of 1.0 picks the maximum. With 1000 samples, 0.99 gives 0.99 * 999 + 0.5 = 989.51,
    // so index 989, with ten samples ranked above it.
    std::printf("saves=%d frames=%ld longest_save_frame_ms=%.3f p99_save_frame_ms=%.3f longest_other_frame_ms=%.3f "
                "p99_other_frame_ms=%.3f game_thread_syncs_per_1000=%.1f longest_game_thread_sync_ms=%.3f\n",
                saves, frames, percentile(saveFrameMs, 1.0), percentile(saveFrameMs, 0.99),
                percentile(otherFrameMs, 1.0), percentile(otherFrameMs, 0.99),
                1000.0 * static_cast<double>(syncs.gameThread) / saves, syncs.longestGameThreadUs / 1000.0);
    return 0;
}

}  // namespace cs::bench
