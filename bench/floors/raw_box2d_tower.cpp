// The floor of the frame-cost figure: the same crate grid as the game's
// runtime builds, stepped by a plain Box2D world with the game's solver
// settings and nothing else. Prints one line of key=value figures.
//
//   bench_raw_box2d CRATES awake|settled [box2d-defaults]
//
// With box2d-defaults it steps once a frame with Box2D's usual 8 velocity
// and 3 position iterations instead: the floor of the Endless frame figure.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/floors/RawTower.h"

int main(int argc, char** argv)
{
    const bool box2dDefaults = argc == 4 && std::strcmp(argv[3], "box2d-defaults") == 0;
    if ((argc != 3 && !box2dDefaults) || std::atoi(argv[1]) < 1 ||
        (std::strcmp(argv[2], "awake") != 0 && std::strcmp(argv[2], "settled") != 0)) {
        std::fprintf(stderr, "usage: %s CRATES awake|settled [box2d-defaults]\n", argv[0]);
        return 2;
    }
    cs::PhysicsSettings settings;
    settings.allowSleeping = std::strcmp(argv[2], "awake") != 0;
    if (box2dDefaults) {
        settings.velocityIterations = 8;
        settings.positionIterations = 3;
        settings.subSteps = 1;
    }
    cs::bench::RawTower tower(cs::bench::CrateGrid::ofCrates(std::atoi(argv[1])), settings);
    const cs::bench::RawFrames frames = tower.measure();
    std::printf("crates=%d awake_bodies=%d us_per_frame=%.2f\n", frames.crates, frames.awakeAtStart,
                frames.usPerFrame);
    return 0;
}
