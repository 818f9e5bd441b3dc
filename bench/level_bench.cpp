// Whole levels played headless by the bot, as `cratestack --headless --autoplay`
// plays them: what one frame of the real game costs, physics, hooks and all.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/figures/BotRun.h"
#include "level/GameManager.h"

namespace {

// Times whole runs: BotRun's construction, the level's load and the teardown all fall inside the
// measured loop. The counters are filled in after it from the last iteration, which is the only
// one under the registrations below.
void BM_BotPlaysLevel(benchmark::State& state, const std::string& scene)
{
    long frames = 0;
    long counted = 0;
    for (auto _ : state) {
        cs::bench::BotRun run("cratestack-bench-" + scene);
        if (!run.start(scene).empty()) {
            state.SkipWithError("the level does not load");
            return;
        }
        frames = 0;
        // Stops at 36,000 frames, ten minutes of play at 60 a second, should the bot not finish
        // sooner.
        while (frames < 60L * 60 * 10 && !run.botDone()) {
            run.frame();
            ++frames;
        }
        // Taken here because run is destroyed at the end of this iteration.
        counted = cs::GameManager::instan ? cs::GameManager::instan->surv : 0;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["crates"] = static_cast<double>(counted);
    // kIsRate divides by the measured time, so the value has to be the frames of all iterations
    // together.
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_BotPlaysLevel, Level1, std::string("Level1"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BotPlaysLevel, Level10, std::string("Level10"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BotPlaysLevel, Endless, std::string("Endless"))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
