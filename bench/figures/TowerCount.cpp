/*
 * Simulates random towers seed by seed until the asked number has been built, then prints how many
 * stood and which seeds fell.
 */
#include "bench/figures/TowerCount.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/scenarios/Towers.h"

namespace cs::bench {

int randomTowersFigure(int towers)
{
    using namespace cs::scenarios;
    int built = 0;
    int standing = 0;
    std::string fallen;
    // Only simulated towers move the count: if seed 2 is skipped, three towers take seeds 1, 3 and
    // 4.
    for (std::uint32_t seed = 1; built < towers; ++seed) {
        TowerOptions options;
        options.layout = randomLayout(25, 0.25f, seed);
        if (layoutReach(options.layout) >= 0.5f)
            continue;  // not a stack a player could build: some drop misses the crates under it
        options.standSeconds = 30.0f;
        const TowerOutcome out = runTower(options);
        ++built;
        if (out.allStanding()) {
            ++standing;
        } else {
            fallen += (fallen.empty() ? "" : ",") + std::to_string(seed);
        }
    }
    // With no falls the list prints as a dash rather than an empty value.
    std::printf("towers=%d standing=%d fallen_seeds=%s\n", built, standing, fallen.empty() ? "-" : fallen.c_str());
    return 0;
}

}  // namespace cs::bench
