// The floor of the frame-cost figure: the same crate grid as the game's
// runtime builds, stepped by a plain Box2D world with the game's solver
// settings and nothing else. Prints one line of key=value figures.
//
//   bench_raw_box2d CRATES awake|settled [box2d-defaults]
//
// With box2d-defaults it steps once a frame with Box2D's usual 8 velocity
// and 3 position iterations instead: the floor of the Endless frame figure.

#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Clocks.h"
#include "bench/CrateGrid.h"
#include "platform/physics/PhysicsSettings.h"

namespace {

using namespace cs::bench;

void addBox(b2Body& body, float halfWidth, float halfHeight, float friction, float restitution, float density)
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

std::vector<b2Body*> buildGrid(b2World& world, const CrateGrid& grid)
{
    const GroundShape ground;
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -0.5f * ground.height);
    addBox(*world.CreateBody(&groundDef), 0.5f * grid.groundWidth(), 0.5f * ground.height, ground.friction,
           ground.restitution, ground.density);

    const CrateShape crate;
    std::vector<b2Body*> crates;
    for (int c = 0; c < grid.columns; ++c)
        for (int r = 0; r < grid.rows; ++r) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(grid.x(c), grid.y(r, crate));
            b2Body* body = world.CreateBody(&def);
            addBox(*body, 0.5f * crate.size, 0.5f * crate.size, crate.friction, crate.restitution, crate.density);
            crates.push_back(body);
        }
    return crates;
}

// One frame of the game's headless loop: one fixed 1/60 s step, cut into the
// same slices as PhysicsWorld solves it.
void stepFrame(b2World& world, const cs::PhysicsSettings& settings)
{
    const float slice = (1.0f / 60.0f) / static_cast<float>(settings.subSteps);
    for (int i = 0; i < settings.subSteps; ++i)
        world.Step(slice, settings.velocityIterations, settings.positionIterations);
}

int awakeCount(const std::vector<b2Body*>& bodies)
{
    int awake = 0;
    for (const b2Body* b : bodies)
        awake += b->IsAwake() ? 1 : 0;
    return awake;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool box2dDefaults = argc == 4 && std::strcmp(argv[3], "box2d-defaults") == 0;
    if ((argc != 3 && !box2dDefaults) || std::atoi(argv[1]) < 1 ||
        (std::strcmp(argv[2], "awake") != 0 && std::strcmp(argv[2], "settled") != 0)) {
        std::fprintf(stderr, "usage: %s CRATES awake|settled [box2d-defaults]\n", argv[0]);
        return 2;
    }
    const CrateGrid grid = CrateGrid::ofCrates(std::atoi(argv[1]));
    const bool awake = std::strcmp(argv[2], "awake") == 0;
    cs::PhysicsSettings settings;
    settings.allowSleeping = !awake;
    if (box2dDefaults) {
        settings.velocityIterations = 8;
        settings.positionIterations = 3;
        settings.subSteps = 1;
    }

    b2World world({settings.gravity.x, settings.gravity.y});
    world.SetAllowSleeping(settings.allowSleeping);
    const std::vector<b2Body*> crates = buildGrid(world, grid);

    const int warmUp = awake ? kWarmUpFrames : kSettleFrames;
    for (int f = 0; f < warmUp; ++f)
        stepFrame(world, settings);
    const int awakeAtStart = awakeCount(crates);
    const double start = cpuSeconds();
    for (int f = 0; f < kTimedFrames; ++f)
        stepFrame(world, settings);
    const double seconds = cpuSeconds() - start;
    std::printf("crates=%d awake_bodies=%d us_per_frame=%.2f\n", grid.crates(), awakeAtStart,
                seconds * 1e6 / kTimedFrames);
    return 0;
}
