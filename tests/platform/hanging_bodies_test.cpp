// A step in which nothing but a held crate is awake is left out, its one
// effect (the crate's sleep timer) done by hand. Whether that is exact is
// seen against the same world with one more body, far away and always
// falling, which makes every step a real one: Box2D solves the two apart,
// so the held crate must come out the same to the bit at every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"

namespace cs {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kCrate = 0.985f;

struct Frame {
    Pose held;
    bool heldAwake = false;
    Pose resting;
};

bool sameBits(const Pose& a, const Pose& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The held crate swings from x = 0.95 to -0.9 (between half a unit and one
// out, a step often puts the shipped crate's origin a rounding away from
// where game code put it), hangs unmoved long enough for Box2D to put it to
// sleep, is carried down to hover just over a crate resting on the ground,
// and is dropped beside it.
std::vector<Frame> play(const PhysicsSettings& settings, bool somethingElseAlwaysMoves)
{
    PhysicsWorld world(settings);
    world.createBody({BodyType::Static, {{0.0f, -0.5f}, 0.0f}}, {BoxShape{{8.0f, 1.0f}}});
    const BodyId resting = world.createBody({BodyType::Dynamic, {{-2.0f, 0.5f * kCrate}, 0.0f}}, {BoxShape{{kCrate, kCrate}}});
    const BodyId held = world.createBody({BodyType::Dynamic, {{0.3f, 6.0f}, 0.0f}, 0.0f}, {BoxShape{{kCrate, kCrate}}});
    if (somethingElseAlwaysMoves)
        world.createBody({BodyType::Dynamic, {{500.0f, 0.0f}, 0.0f}}, {BoxShape{{kCrate, kCrate}}});
    std::vector<Frame> frames;
    for (int f = 0; f < 400; ++f) {
        if (f < 60)
            world.moveBody(held, {{0.95f - 0.031f * static_cast<float>(f), 6.0f}, 0.0f});
        else if (f >= 150 && f < 220)
            world.moveBody(held, {{-2.0f, kCrate + 0.5f * kCrate + 0.03f}, 0.0f});
        if (f == 260)
            world.moveBody(held, {{0.5f, 3.0f}, 0.0f});
        if (f == 261)
            world.setGravityScale(held, 2.0f);
        world.step(kStep);
        frames.push_back({world.pose(held), world.isAwake(held), world.pose(resting)});
    }
    return frames;
}

TEST(HangingBodies, AHeldCrateComesOutAsIfEveryStepWereSolved)
{
    struct Case {
        std::string name;
        float earlySleep;  // 0: Box2D's own half second puts the hanging crate to sleep
    };
    for (const Case& c : {Case{"early sleep", 0.12f}, Case{"Box2D's sleep", 0.0f}}) {
        PhysicsSettings settings;
        settings.earlySleepSeconds = c.earlySleep;
        const std::vector<Frame> alone = play(settings, false);
        const std::vector<Frame> solved = play(settings, true);
        bool sleptWhileHanging = false;
        for (std::size_t f = 0; f < alone.size(); ++f) {
            ASSERT_TRUE(sameBits(alone[f].held, solved[f].held)) << c.name << ", frame " << f;
            ASSERT_EQ(alone[f].heldAwake, solved[f].heldAwake) << c.name << ", frame " << f;
            ASSERT_TRUE(sameBits(alone[f].resting, solved[f].resting)) << c.name << ", frame " << f;
            sleptWhileHanging = sleptWhileHanging || (f > 60 && f < 150 && !alone[f].heldAwake);
        }
        EXPECT_TRUE(sleptWhileHanging) << c.name << ": the unmoved crate should fall asleep";
        EXPECT_LT(alone.back().held.position.y, 3.0f) << c.name << ": the dropped crate should fall";
    }
}

}  // namespace
}  // namespace cs
