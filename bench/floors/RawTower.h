#pragma once

// The floor of the frame figures: the crate grid of CrateGrid.h in a plain
// Box2D world, stepped with the game's solver settings and nothing else.
// Header-only, so that bench_raw_box2d needs nothing of the game, and a
// figure can measure the same floor in its own run (level-run's raw_frames).

#include <box2d/box2d.h>

#include <vector>

#include "bench/Clocks.h"
#include "bench/CrateGrid.h"
#include "platform/physics/PhysicsSettings.h"

namespace cs::bench {

struct RawFrames {
    int crates = 0;
    int awakeAtStart = 0;
    double usPerFrame = 0.0;
};

class RawTower {
public:
    RawTower(const CrateGrid& grid, const PhysicsSettings& settings)
        : settings_(settings), world_({settings.gravity.x, settings.gravity.y})
    {
        world_.SetAllowSleeping(settings.allowSleeping);
        const GroundShape ground;
        b2BodyDef groundDef;
        groundDef.position.Set(0.0f, -0.5f * ground.height);
        addBox(*world_.CreateBody(&groundDef), 0.5f * grid.groundWidth(), 0.5f * ground.height, ground.friction,
               ground.restitution, ground.density);
        const CrateShape crate;
        for (int c = 0; c < grid.columns; ++c)
            for (int r = 0; r < grid.rows; ++r) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(grid.x(c), grid.y(r, crate));
                b2Body* body = world_.CreateBody(&def);
                addBox(*body, 0.5f * crate.size, 0.5f * crate.size, crate.friction, crate.restitution, crate.density);
                crates_.push_back(body);
            }
    }

    // One frame of the game's headless loop: one fixed 1/60 s step, cut into
    // the same slices as PhysicsWorld solves it.
    void stepFrame()
    {
        const float slice = (1.0f / 60.0f) / static_cast<float>(settings_.subSteps);
        for (int i = 0; i < settings_.subSteps; ++i)
            world_.Step(slice, settings_.velocityIterations, settings_.positionIterations);
    }

    int awakeCount() const
    {
        int awake = 0;
        for (const b2Body* b : crates_)
            awake += b->IsAwake() ? 1 : 0;
        return awake;
    }

    // Warm-up (or, asleep, time to fall asleep), then the timed frames in CPU time.
    RawFrames measure()
    {
        const int warmUp = settings_.allowSleeping ? kSettleFrames : kWarmUpFrames;
        for (int f = 0; f < warmUp; ++f)
            stepFrame();
        RawFrames out;
        out.crates = static_cast<int>(crates_.size());
        out.awakeAtStart = awakeCount();
        const double start = cpuSeconds();
        for (int f = 0; f < kTimedFrames; ++f)
            stepFrame();
        out.usPerFrame = (cpuSeconds() - start) * 1e6 / kTimedFrames;
        return out;
    }

private:
    static void addBox(b2Body& body, float halfWidth, float halfHeight, float friction, float restitution,
                       float density)
    {
        b2PolygonShape shape;
        shape.SetAsBox(halfWidth, halfHeight);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = friction;
        def.restitution = restitution;
        def.density = density;
        body.CreateFixture(&def);
    }

    PhysicsSettings settings_;
    b2World world_;
    std::vector<b2Body*> crates_;
};

// The crates of the grid all awake (sleeping off), with the game's settings.
inline RawFrames rawAwakeFrames(int crates)
{
    PhysicsSettings settings;
    settings.allowSleeping = false;
    RawTower tower(CrateGrid::ofCrates(crates), settings);
    return tower.measure();
}

}  // namespace cs::bench
