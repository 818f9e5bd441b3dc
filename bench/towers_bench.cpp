// How tall a tower of dropped crates stands, and what it costs per step,
// with our physics settings against Box2D's usual ones.
//
//   cratestack_bench --benchmark_filter=Tower
//
// (BM_RandomTowersOverSeeds takes about a minute.)
//
// First argument: 0 = Box2D's usual settings, 1 = ours (PhysicsSettings
// defaults). Second: number of crates. Counters: crates standing at the end,
// unbroken height from the bottom, worst drift/sink/tilt against where each
// crate landed, worst rebound and settled speed, steps run, microseconds per step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "tests/scenarios/Towers.h"

namespace {

using namespace cs::scenarios;

cs::PhysicsSettings settingsFor(long choice) { return choice == 0 ? box2dDefaultSettings() : cs::PhysicsSettings{}; }

void runAndReport(benchmark::State& state, TowerOptions options)
{
    options.physics = settingsFor(state.range(0));
    TowerOutcome out;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        out = runTower(options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["crates"] = static_cast<double>(out.crates.size());
    state.counters["boxes_standing"] = out.standing;
    state.counters["height"] = out.height;
    state.counters["max_drift"] = out.maxDrift;
    state.counters["max_sink"] = out.maxSink;
    state.counters["max_tilt"] = out.maxTilt;
    state.counters["max_slot_error"] = out.maxSlotError;
    state.counters["max_bounce"] = out.maxBounce;
    state.counters["settled_speed"] = out.maxSettledSpeed;
    state.counters["steps"] = static_cast<double>(out.steps);
    state.counters["us_per_step"] = seconds * 1e6 / (runs * static_cast<double>(out.steps));
    state.counters["reach"] = layoutReach(options.layout);
    state.SetLabel(state.range(0) == 0 ? "box2d usual" : "ours");
}

void BM_AlignedTower(benchmark::State& state)
{
    TowerOptions options;
    options.layout = alignedLayout(static_cast<int>(state.range(1)));
    runAndReport(state, options);
}

void BM_ZigzagTower(benchmark::State& state)
{
    TowerOptions options;
    options.layout = zigzagLayout(static_cast<int>(state.range(1)), 0.25f);
    runAndReport(state, options);
}

// Seed 8 draws a layout whose crates all lie within 0.48 of each other, so
// every drop lands within the footprint of every crate under it: it can stand.
void BM_RandomTower(benchmark::State& state)
{
    TowerOptions options;
    options.layout = randomLayout(static_cast<int>(state.range(1)), 0.25f, 8);
    runAndReport(state, options);
}

// The aligned tower with nothing waking it once it is built: Box2D's sleeping
// can then hold a tower that is not stable when awake.
void BM_AlignedTowerUntouched(benchmark::State& state)
{
    TowerOptions options;
    options.layout = alignedLayout(static_cast<int>(state.range(1)));
    options.tapEverySeconds = 0.0f;
    runAndReport(state, options);
}

// Random towers of 25 over many seeds, all of the ones a real stack could
// take (reach under half a crate): how many stand, so that one good seed is
// not mistaken for a robust solver. Second argument: number of seeds.
void BM_RandomTowersOverSeeds(benchmark::State& state)
{
    const cs::PhysicsSettings settings = settingsFor(state.range(0));
    const auto wanted = static_cast<int>(state.range(1));
    int towers = 0;
    int standing = 0;
    long steps = 0;
    for (auto _ : state) {
        towers = 0;
        standing = 0;
        for (std::uint32_t seed = 1; towers < wanted; ++seed) {
            TowerOptions options;
            options.layout = randomLayout(25, 0.25f, seed);
            if (layoutReach(options.layout) >= 0.5f)
                continue;
            options.physics = settings;
            options.standSeconds = 30.0f;
            const TowerOutcome out = runTower(options);
            ++towers;
            standing += out.allStanding() ? 1 : 0;
            steps += out.steps;
        }
    }
    state.counters["towers"] = towers;
    state.counters["towers_standing"] = standing;
    state.counters["steps"] = static_cast<double>(steps);
    state.SetLabel(state.range(0) == 0 ? "box2d usual" : "ours");
}

}  // namespace

BENCHMARK(BM_AlignedTower)
    ->ArgsProduct({{0, 1}, {10, 15, 20, 30, 40}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlignedTowerUntouched)->ArgsProduct({{0, 1}, {40}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZigzagTower)->ArgsProduct({{0, 1}, {10, 25}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomTower)->ArgsProduct({{0, 1}, {10, 25}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomTowersOverSeeds)->ArgsProduct({{0, 1}, {20}})->Iterations(1)->Unit(benchmark::kMillisecond);

