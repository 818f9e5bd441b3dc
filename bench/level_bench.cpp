// Whole levels played headless by the bot, as `cratestack --headless --autoplay`
// plays them: what one frame of the real game costs, physics, hooks and all.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "app/GameClasses.h"
#include "level/GameManager.h"

namespace {

namespace fs = std::filesystem;

void BM_BotPlaysLevel(benchmark::State& state, const std::string& scene)
{
    const fs::path dataDir = fs::temp_directory_path() / ("cratestack-bench-" + scene);
    long frames = 0;
    long counted = 0;
    for (auto _ : state) {
        fs::remove_all(dataDir);
        cs::resetGameRunWideValues();
        cs::Options o;
        o.scene = scene;
        o.dataDir = dataDir.string();
        o.headless = true;
        cs::Game game(o);
        if (!game.setUp().empty() || !game.runtime().loadSceneNow(scene).empty()) {
            state.SkipWithError("the level does not load");
            return;
        }
        cs::Runtime& rt = game.runtime();
        rt.log().setEcho(false);
        cs::Autoplay bot(rt);
        frames = 0;
        while (frames < 60L * 60 * 10 && !bot.doneWatching()) {
            cs::InputSnapshot in;
            in.pressed = in.released = bot.wantsTap();
            rt.frame(1.0f / 60.0f, in);
            ++frames;
        }
        counted = cs::GameManager::instan ? cs::GameManager::instan->surv : 0;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["crates"] = static_cast<double>(counted);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_BotPlaysLevel, Level1, std::string("Level1"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BotPlaysLevel, Level10, std::string("Level10"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BotPlaysLevel, Endless, std::string("Endless"))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
