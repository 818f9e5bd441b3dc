#include "bench/figures/StoreWrites.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/figures/Measures.h"
#include "platform/store/SettingsStore.h"

namespace cs::bench {

namespace {
constexpr int kWrites = 10000;
constexpr int kCoinsPerCrate = 3;
}  // namespace

int storeWritesFigure()
{
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    const fs::path dir = fs::temp_directory_path() / "cratestack-bench-store-writes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<double> micros;
    micros.reserve(kWrites);
    int coins = 0;
    bool readsBack = false;
    {
        SettingsStore store((dir / "settings.db").string());
        for (int i = 0; i < kWrites; ++i) {
            coins += kCoinsPerCrate;
            const auto start = Clock::now();
            store.setInt("TotalCoins", coins);
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        readsBack = store.getInt("TotalCoins") == coins;
    }
    fs::remove_all(dir);
    if (!readsBack) {
        std::fprintf(stderr, "store-writes: the last write is not what reads back\n");
        return 1;
    }
    std::printf("writes=%d p50_us=%.1f p99_us=%.1f max_us=%.1f\n", kWrites, percentile(micros, 0.50),
                percentile(micros, 0.99), percentile(micros, 1.0));
    return 0;
}

}  // namespace cs::bench
