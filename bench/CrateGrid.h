#pragma once

// The crate tower that the frame-cost figure builds twice, once in the game's
// runtime and once in a plain Box2D world: square grids of crates standing in
// columns on a static ground. Plain numbers only, so that the raw Box2D
// program needs nothing of the game to build exactly the same world.

#include <cmath>

namespace cs::bench {

// The shipped crate (data/templates.json, CrateBoxes/Default). The game side
// checks the template against these and refuses to run when they differ.
struct CrateShape {
    float size = 0.985f;
    float friction = 0.9f;
    float restitution = 0.0f;
    float density = 1.0f;
};

// A BoxCollider's defaults, which the ground takes.
struct GroundShape {
    float friction = 0.6f;
    float restitution = 0.0f;
    float density = 1.0f;
    float height = 1.0f;
};

// Columns one unit apart (crates 0.985 wide leave a gap, so columns do not
// rub), rows stacked crate on crate starting on the ground's top at y = 0.
struct CrateGrid {
    int columns = 0;
    int rows = 0;

    static CrateGrid ofCrates(int crates)
    {
        const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(crates))));
        return {side, side};
    }
    int crates() const { return columns * rows; }
    float groundWidth() const { return static_cast<float>(columns) + 2.0f; }
    float x(int column) const { return static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1); }
    float y(int row, const CrateShape& crate) const { return crate.size * (static_cast<float>(row) + 0.5f); }
};

// How the figure is taken: warm-up frames before the clock starts (in the
// settled case the tower is first given time to fall asleep), then timed ones.
constexpr int kSettleFrames = 600;
constexpr int kWarmUpFrames = 30;
constexpr int kTimedFrames = 300;

}  // namespace cs::bench
