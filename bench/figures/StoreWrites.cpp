#include "bench/figures/StoreWrites.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench/figures/Measures.h"
#include "bench/figures/SyncCounter.h"
#include "platform/store/SettingsStore.h"

namespace cs::bench {

namespace {
constexpr int kWrites = 10000;
constexpr int kPacedWrites = 2000;
constexpr int kCoinsPerCrate = 3;
}  // namespace

namespace {

struct WriteRun {
    std::vector<double> micros;  // each setInt
    SyncCounts syncs;
    bool readsBack = false;
};

// `writes` saves of a growing balance into a fresh save, `pause` after each.
WriteRun writeRun(const std::filesystem::path& dir, int writes, std::chrono::microseconds pause)
{
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteRun run;
    run.micros.reserve(static_cast<size_t>(writes));
    int coins = 0;
    {
        SettingsStore store((dir / "settings.db").string());
        startCountingSyncs();  // the writes' own, not the opening's
        for (int i = 0; i < writes; ++i) {
            coins += kCoinsPerCrate;
            const auto start = Clock::now();
            store.setInt("TotalCoins", coins);
            run.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (pause.count() > 0)
                std::this_thread::sleep_for(pause);
        }
        run.readsBack = store.getInt("TotalCoins") == coins;
        run.syncs = syncCounts();
    }
    fs::remove_all(dir);
    return run;
}

double perThousand(long count, int writes) { return 1000.0 * static_cast<double>(count) / writes; }

}  // namespace

// Back to back, the checkpointer rarely catches up and the log seldom starts
// over; paced as in play (here 2 ms apart, a crate is about a second), every
// checkpoint completes and the log starts over every 200 saves, which is when
// the game thread syncs (the log's header).
int storeWritesFigure()
{
    const auto dir = std::filesystem::temp_directory_path() / "cratestack-bench-store-writes";
    const WriteRun burst = writeRun(dir, kWrites, std::chrono::microseconds(0));
    const WriteRun paced = writeRun(dir, kPacedWrites, std::chrono::microseconds(2000));
    if (!burst.readsBack || !paced.readsBack) {
        std::fprintf(stderr, "store-writes: the last write is not what reads back\n");
        return 1;
    }
    std::printf("writes=%d p50_us=%.1f p99_us=%.1f max_us=%.1f game_thread_syncs_per_1000=%.1f "
                "other_thread_syncs_per_1000=%.1f longest_game_thread_sync_us=%.1f paced_writes=%d paced_max_us=%.1f "
                "paced_game_thread_syncs_per_1000=%.1f paced_other_thread_syncs_per_1000=%.1f "
                "paced_longest_game_thread_sync_us=%.1f\n",
                kWrites, percentile(burst.micros, 0.50), percentile(burst.micros, 0.99), percentile(burst.micros, 1.0),
                perThousand(burst.syncs.gameThread, kWrites), perThousand(burst.syncs.otherThreads, kWrites),
                burst.syncs.longestGameThreadUs, kPacedWrites, percentile(paced.micros, 1.0),
                perThousand(paced.syncs.gameThread, kPacedWrites), perThousand(paced.syncs.otherThreads, kPacedWrites),
                paced.syncs.longestGameThreadUs);
    return 0;
}

}  // namespace cs::bench
