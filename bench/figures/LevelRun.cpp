#include "bench/figures/LevelRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/Clocks.h"
#include "bench/figures/BotRun.h"
#include "bench/floors/RawTower.h"
#include "level/GameManager.h"

namespace cs::bench {

namespace {
constexpr const char* kLevel = "Level10";
constexpr long kFrameLimit = 60L * 60 * 20;  // twenty minutes of play: a bot that cannot finish is reported
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kRawCrates = 100;
}  // namespace

int levelRunFigure()
{
    using Clock = std::chrono::steady_clock;
    BotRun run("cratestack-bench-level-run");
    const double cpuStart = cpuSeconds();
    if (std::string err = run.start(kLevel); !err.empty()) {
        std::fprintf(stderr, "level-run: %s: %s\n", kLevel, err.c_str());
        return 1;
    }
    const double startCpu = cpuSeconds() - cpuStart;  // set-up and the scene load
    long frames = 0;
    int writes = 0;
    double longestMs = 0.0;
    double longestWriteMs = 0.0;
    while (frames < kFrameLimit && GameManager::runIsOn()) {
        const int coinsBefore = GameManager::TotalCoins;
        const auto start = Clock::now();
        run.frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
        longestMs = std::max(longestMs, ms);
        if (GameManager::TotalCoins != coinsBefore) {
            ++writes;
            longestWriteMs = std::max(longestWriteMs, ms);
        }
    }
    const double cpu = cpuSeconds() - cpuStart;
    const char* result = GameManager::LevelCompleted ? "complete" : GameManager::gameover ? "gameover" : "running";
    const int counted = GameManager::instan ? GameManager::instan->surv : 0;
    const double simulated = static_cast<double>(frames) * kFrameSeconds;
    // The level's CPU time in frames of plain Box2D stepping 100 awake crates
    // with the game's settings, measured here after it: a yardstick that
    // moves with the machine and its load as the level does.
    const RawFrames raw = rawAwakeFrames(kRawCrates);
    std::printf("level=%s result=%s counted=%d frames=%ld sim_seconds=%.2f cpu_seconds=%.3f sim_per_cpu=%.1f "
                "frames_per_cpu_second=%.0f writes=%d longest_frame_ms=%.3f longest_write_frame_ms=%.3f "
                "start_cpu_ms=%.1f raw_frame_us=%.1f raw_frames=%.2f\n",
                kLevel, result, counted, frames, simulated, cpu, simulated / cpu, static_cast<double>(frames) / cpu,
                writes, longestMs, longestWriteMs, startCpu * 1000.0, raw.usPerFrame, cpu / (raw.usPerFrame * 1e-6));
    return GameManager::LevelCompleted ? 0 : 1;
}

}  // namespace cs::bench
