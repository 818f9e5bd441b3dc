// One write of the stored settings, as each counted crate makes one: it must
// not stall a frame (16.7 ms at 60 fps).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/store/SettingsStore.h"

namespace {

void BM_StoreWrite(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "cratestack-bench-store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    cs::SettingsStore store((dir / "settings.db").string());
    int coins = 0;
    for (auto _ : state)
        store.setInt("TotalCoins", coins += 3);
    if (store.getInt("TotalCoins") != coins)
        state.SkipWithError("the last write is not what reads back");
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state)
{
    cs::SettingsStore store;
    store.setInt("TotalCoins", 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getInt("TotalCoins"));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMicrosecond);

}  // namespace
