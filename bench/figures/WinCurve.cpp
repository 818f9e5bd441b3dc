/*
 * Plays ten levels with a bot given a reaction time and a timing error, and prints wins and
 * perfect landings per level as two comma-separated lists. Each level has one BotRun, restarted
 * between runs, and one LevelResult that gathers all of them. The numbers come from the game's
 * static state, which playOut() reads at the end of each run, before the next restart.
 */
#include "bench/figures/WinCurve.h"

#include <cstdio>
#include <string>

#include "bench/figures/BotRun.h"
#include "level/GameManager.h"
#include "stacking/PerfectDrops.h"

namespace cs::bench {

namespace {
constexpr int kLevels = 10;
constexpr float kReactionSeconds = 0.35f;
constexpr long kFrameLimit = 60L * 60 * 20;  // twenty minutes a run: a run that stalls counts as lost
constexpr std::uint32_t kSeedsPerLevel = 1000;  // each level's runs draw from seeds of their own

// Sums over all runs of one level; the caller adds the wins, playOut() the other two.
struct LevelResult {
    int wins = 0;
    int counted = 0;
    int perfects = 0;
};

// One run to its end; whether it was won.
bool playOut(BotRun& run, LevelResult& result)
{
    for (long frame = 0; frame < kFrameLimit && GameManager::runIsOn(); ++frame)
        run.frame();
    result.counted += GameManager::instan ? GameManager::instan->surv : 0;
    result.perfects += PerfectDrops::instance ? PerfectDrops::instance->perfects() : 0;
    return GameManager::LevelCompleted;
}

}  // namespace

int winCurveFigure(int timingErrorMs, int runs)
{
    std::string wins;
    std::string perfectShares;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string scene = "Level" + std::to_string(level);
        BotRun run("cratestack-bench-win-curve");
        // A level that fails to start ends the whole figure before anything reaches stdout, so no
        // partial list is printed.
        if (std::string err = run.start(scene); !err.empty()) {
            std::fprintf(stderr, "win-curve: %s: %s\n", scene.c_str(), err.c_str());
            return 1;
        }
        // The error goes in as seconds, 60 ms as 0.06; level 3 passes seed 3000.
        run.setPlayerTiming(kReactionSeconds, static_cast<float>(timingErrorMs) / 1000.0f,
                            static_cast<std::uint32_t>(level) * kSeedsPerLevel);
        LevelResult result;
        for (int i = 0; i < runs; ++i) {
            if (i > 0)
                run.restart();
            result.wins += playOut(run, result) ? 1 : 0;
        }
        // Pooled over the runs, not averaged per run: 30 perfects among 120 counted crates give
        // 25, and no counted crate gives 0.
        const double share = result.counted > 0 ? 100.0 * result.perfects / result.counted : 0.0;
        wins += (wins.empty() ? "" : ",") + std::to_string(result.wins);
        char shareText[16];
        std::snprintf(shareText, sizeof shareText, "%.0f", share);
        perfectShares += (perfectShares.empty() ? "" : ",") + std::string(shareText);
    }
    std::printf("timing_error_ms=%d runs=%d wins=%s perfect_pct=%s\n", timingErrorMs, runs, wins.c_str(),
                perfectShares.c_str());
    return 0;
}

}  // namespace cs::bench
