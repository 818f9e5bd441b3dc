/*
 * Checks how ScenePhysics carries GameObjects through the simulation: objects get their
 * components, are shown to the world, and are then stepped by hand while poses and contact events
 * come back. The fixture owns the objects and gathers the events that run() drains after each
 * step, so a test that needs events to stay queued steps the world directly. Later tests cover
 * objects that are hidden, destroyed, freed without notice or left over after the world has gone.
 * The last part drops whole towers through the shared scenario code and judges them by the outcome
 * it returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenePhysics.h"
#include "tests/scenarios/Towers.h"

namespace cs {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A bare world with a 4 m wide platform whose top face is at y = 0, and
// helpers to add crates and zones to it. No runtime: the world is driven
// the way the runtime drives it.
class PhysicsTest : public ::testing::Test {
protected:
    // The platform's centre is half its height below zero, which puts its top face at y = 0, and
    // its side edges lie at x = -2 and x = 2. Expected resting heights and overhangs in the tests
    // are worked out from these figures.
    PhysicsTest() { ground = &addStatic("Ground", {0.0f, -0.5f}, {4.0f, 1.0f}); }

    // Gives a bare object that the world does not know yet, so the caller can add and set up
    // components before objectShown(). The objects are held by pointer, so the returned reference
    // stays good when the vector grows.
    GameObject& addObject(const std::string& name, Vec2 at)
    {
        objects.push_back(std::make_unique<GameObject>(name));
        GameObject& o = *objects.back();
        o.setPosition({at.x, at.y, 0.0f});
        return o;
    }

    GameObject& addCrate(const std::string& name, Vec2 at, float gravityScale = 1.0f)
    {
        GameObject& o = addObject(name, at);
        o.add<Body>().setGravityScale(gravityScale);
        o.add<BoxCollider>();
        // Shown last, once the gravity scale and the collider are in place, so that the body is
        // made from the finished components.
        world.objectShown(o);
        return o;
    }

    GameObject& addStatic(const std::string& name, Vec2 at, Vec2 size, bool trigger = false)
    {
        GameObject& o = addObject(name, at);
        auto& c = o.add<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        world.objectShown(o);
        return o;
    }

    // Steps and keeps every event handed out.
    void run(float seconds)
    {
        // Rounded, not cut off: 0.9 s is meant to be 54 steps, and a float quotient a hair under
        // 54 would otherwise lose one.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            world.step(kStep);
            for (PhysicsEvent& e : world.takeEvents())
                events.push_back(e);
        }
    }

    int eventsBetween(const GameObject& a, const GameObject& b, bool trigger) const
    {
        int n = 0;
        for (const PhysicsEvent& e : events) {
            // Which of the two objects comes first in an event is not something the tests rely on,
            // so both orders count as the same pair.
            const bool pair = (e.a.get() == &a && e.b.get() == &b) || (e.a.get() == &b && e.b.get() == &a);
            n += pair && e.trigger == trigger ? 1 : 0;
        }
        return n;
    }

    void destroy(GameObject& o)
    {
        // The world is told while the object still exists, and the object is freed on the next
        // line. The caller's reference is dead after this call.
        world.objectDestroyed(o);
        std::erase_if(objects, [&](const auto& p) { return p.get() == &o; });
    }

    // Declared first so that it outlives the objects, as the runtime's does.
    ScenePhysics world;
    std::vector<std::unique_ptr<GameObject>> objects;
    // Grows over a whole test unless the test clears it, so counts taken after a second run()
    // include the first.
    std::vector<PhysicsEvent> events;
    GameObject* ground = nullptr;
};

// ---- the bodies that objects get

TEST_F(PhysicsTest, CrateFallsOntoThePlatformAndComesToRestOnItWithoutBouncing)
{
    GameObject& crate = addCrate("Crate", {0.3f, 4.0f}, 3.0f);
    float lowest = crate.position().y;
    float highestAfterLowest = -1.0f;
    // At three times gravity the 3.5 m drop takes about half a second, so most of these two
    // seconds come after the landing. Each step that sets no new lowest height feeds the maximum,
    // and a rebound would show as a gap between the two.
    for (int i = 0; i < 120; ++i) {
        run(kStep);
        const float y = crate.position().y;
        if (y < lowest)
            lowest = y;
        else
            highestAfterLowest = std::max(highestAfterLowest, y);
    }
    run(2.0f);

    EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);  // on the top face, give or take Box2D's skin
    EXPECT_NEAR(crate.position().x, 0.3f, 1e-3f);
    EXPECT_NEAR(crate.angle(), 0.0f, 1e-3f);
    EXPECT_LT(highestAfterLowest - lowest, 0.02f) << "the crate bounced";
    EXPECT_FALSE(crate.get<Body>()->awakeInPhysics()) << "a crate at rest falls asleep";
    EXPECT_EQ(crate.get<Body>()->velocity(), (Vec2{0.0f, 0.0f}));
}

TEST_F(PhysicsTest, EachBodyTypeFollowsGravityOnlyWhenDynamic)
{
    struct Case {
        const char* type;
        bool falls;
    };
    for (const Case c : {Case{"dynamic", true}, Case{"static", false}, Case{"kinematic", false}}) {
        GameObject& o = addObject(c.type, {1.5f, 5.0f});
        o.add<Body>().type = c.type;
        o.add<BoxCollider>();
        world.objectShown(o);
        // Half a second of free fall is about 1.2 m, from 5 to roughly 3.8, so the 4.0 limit below
        // tells a falling body from one that stayed. The object is then destroyed to leave the
        // spot free for the next type.
        run(0.5f);
        EXPECT_EQ(o.position().y < 4.0f, c.falls) << c.type;
        destroy(o);
    }
    GameObject& colliderOnly = addStatic("Ledge", {1.5f, 5.0f}, {1.0f, 1.0f});
    run(0.5f);
    EXPECT_EQ(colliderOnly.position().y, 5.0f) << "a collider without a body is static";
}

TEST_F(PhysicsTest, ColliderSizeAndOffsetShapeTheBody)
{
    // A wide flat collider, offset one metre below the object's origin.
    GameObject& plank = addObject("Plank", {0.0f, 3.0f});
    plank.add<Body>();
    auto& c = plank.add<BoxCollider>();
    c.size = {2.0f, 0.5f};
    c.offset = {0.0f, -1.0f};
    world.objectShown(plank);
    run(3.0f);
    // The collider's centre is 1 m below the origin and its half height is 0.25, so the origin
    // comes to rest 1.25 above the platform. Ignoring the offset would give 0.25 instead.
    EXPECT_NEAR(plank.position().y, 1.25f, 0.03f);  // shape bottom on the top face at y = 0
    EXPECT_NEAR(plank.angle(), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, FixedRotationKeepsAnOverhangingCrateUpright)
{
    // Three quarters of each crate hang past the platform's right edge.
    GameObject& free = addCrate("Free", {2.25f, 1.0f});
    // Placed at the opposite edge so that the two crates cannot touch. Its centre is also 0.25
    // past the support, so without the fixed rotation it would tip as well.
    GameObject& fixed = addObject("Fixed", {-2.25f, 1.0f});
    fixed.add<Body>().fixedRotation = true;
    fixed.add<BoxCollider>();
    world.objectShown(fixed);
    run(1.0f);
    EXPECT_GT(std::fabs(free.angle()), 0.3f) << "a free crate tips off the edge";
    EXPECT_EQ(fixed.angle(), 0.0f);
}

// ---- following game code

TEST_F(PhysicsTest, BodyFollowsAnObjectThatGameCodeMovesAndKeepsItsVelocity)
{
    GameObject& crate = addCrate("Crate", {0.0f, 10.0f}, 1.0f);
    run(0.5f);
    const float fallSpeed = crate.get<Body>()->velocity().y;
    ASSERT_LT(fallSpeed, -4.0f);

    crate.setPosition({5.0f, 12.0f, 0.0f});
    run(kStep);
    EXPECT_NEAR(crate.position().x, 5.0f, 1e-4f);
    // Gravity adds about 0.16 m/s during this step, which moves the crate at most some 0.003 m
    // further than its old speed would. The tolerance covers that.
    EXPECT_NEAR(crate.position().y, 12.0f + fallSpeed * kStep, 0.02f);
    EXPECT_NEAR(crate.get<Body>()->velocity().y, fallSpeed - 9.81f * kStep, 0.01f);
}

TEST_F(PhysicsTest, PosesWrittenBackAreNotTakenForMovesByGameCode)
{
    GameObject& crate = addCrate("Crate", {0.0f, 3.0f});
    const unsigned version = crate.transformVersion();
    run(0.5f);
    EXPECT_LT(crate.position().y, 3.0f);
    // A changed version would mean that the world's own result looks like a move by game code. The
    // fall has to show in the position and leave the counter alone.
    EXPECT_EQ(crate.transformVersion(), version);
}

TEST_F(PhysicsTest, AHeldCrateSwungByGameCodeStaysAtItsHeightUntilReleased)
{
    GameObject& crate = addCrate("Held", {-1.0f, 5.0f}, 0.0f);
    for (int i = 0; i < 60; ++i) {
        crate.setPosition({-1.0f + 0.02f * static_cast<float>(i), 5.0f, 0.0f});
        run(kStep);
    }
    // The last pass has i = 59, so x ends at -1 + 0.02 * 59 = 0.18. Being carried there must not
    // leave the crate with any speed, or it would drift off once released.
    EXPECT_NEAR(crate.position().x, 0.18f, 1e-4f);
    EXPECT_EQ(crate.position().y, 5.0f);
    EXPECT_EQ(crate.get<Body>()->velocity(), (Vec2{0.0f, 0.0f}));
}

// ---- gravity scale

TEST_F(PhysicsTest, GravityScaleZeroHoldsACrateAndANewScaleTakesEffectAtOnce)
{
    GameObject& crate = addCrate("Crate", {0.0f, 5.0f}, 0.0f);
    run(2.0f);
    ASSERT_EQ(crate.position().y, 5.0f);
    ASSERT_FALSE(crate.get<Body>()->awakeInPhysics()) << "still long enough to fall asleep";

    crate.get<Body>()->setGravityScale(2.0f);
    // Checked before any step is run: the setter itself has to wake the body, since a sleeping one
    // would not start to fall.
    EXPECT_TRUE(crate.get<Body>()->awakeInPhysics());
    run(0.5f);
    // Free fall at twice the world's gravity: 0.5 * 2 * 9.81 * 0.5^2.
    EXPECT_NEAR(crate.position().y, 5.0f - 2.45f, 0.08f);
}

TEST_F(PhysicsTest, GravityScaleSetBeforeTheBodyExistsIsUsedWhenItIsMade)
{
    GameObject& crate = addObject("Crate", {0.0f, 5.0f});
    crate.add<Body>().setGravityScale(0.0f);
    crate.add<BoxCollider>();
    // Without a body in the world the component still answers, as something still and asleep, and
    // it keeps the scale until objectShown() makes the body.
    EXPECT_EQ(crate.get<Body>()->velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(crate.get<Body>()->awakeInPhysics());

    world.objectShown(crate);
    run(1.0f);
    EXPECT_EQ(crate.position().y, 5.0f);
}

TEST_F(PhysicsTest, NewGravityScaleWakesACrateAsleepOnTheStack)
{
    GameObject& crate = addCrate("Crate", {0.0f, 0.6f});
    run(3.0f);
    ASSERT_FALSE(crate.get<Body>()->awakeInPhysics());

    crate.get<Body>()->setGravityScale(-1.0f);
    run(1.0f);
    EXPECT_GT(crate.position().y, 4.0f) << "the crate should rise, 4.9 m in a second";
}

// ---- events

TEST_F(PhysicsTest, LandingReportsOneContactNamingBothObjects)
{
    GameObject& crate = addCrate("Crate", {0.0f, 3.0f}, 2.0f);
    run(3.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(eventsBetween(crate, *ground, false), 1);
}

TEST_F(PhysicsTest, EveryNewContactIsReportedOnceAndAResumedOneAgain)
{
    GameObject& lower = addCrate("Lower", {0.0f, 0.6f});
    GameObject& upper = addCrate("Upper", {0.2f, 3.0f});
    run(3.0f);
    EXPECT_EQ(eventsBetween(lower, *ground, false), 1);
    EXPECT_EQ(eventsBetween(upper, lower, false), 1);
    EXPECT_EQ(events.size(), 2u);

    // Lifted off and dropped again: a new contact.
    upper.setPosition({0.2f, 3.0f, 0.0f});
    // The events were not cleared, so the pair's count goes from 1 to 2, while the lower crate,
    // which stayed on the ground, keeps its 1.
    run(3.0f);
    EXPECT_EQ(eventsBetween(upper, lower, false), 2);
    EXPECT_EQ(eventsBetween(lower, *ground, false), 1) << "a contact that lasts is not reported again";
}

TEST_F(PhysicsTest, TriggerReportsTheOverlapAndLetsTheCrateThrough)
{
    // The zone reaches from 2.5 to 3.5, so a solid one would hold the crate's centre at 4. After
    // 0.9 s the crate is near 2 and has not reached the platform, which is why the overlap is the
    // only event.
    GameObject& zone = addStatic("Zone", {0.0f, 3.0f}, {3.0f, 1.0f}, true);
    GameObject& crate = addCrate("Crate", {0.0f, 6.0f});
    run(0.9f);
    // Unhindered free fall from 6 m: 0.5 * 9.81 * 0.9^2 = 3.97 m, past the zone.
    EXPECT_NEAR(crate.position().y, 6.0f - 3.97f, 0.08f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(eventsBetween(crate, zone, true), 1);
}

TEST_F(PhysicsTest, TriggerMovedOntoASleepingCrateReportsIt)
{
    GameObject& crate = addCrate("Crate", {0.0f, 0.6f});
    GameObject& marker = addStatic("Marker", {0.0f, 4.0f}, {3.0f, 0.5f}, true);
    run(3.0f);
    ASSERT_FALSE(crate.get<Body>()->awakeInPhysics());
    // Drops the crate's landing on the platform. The marker started at 4, clear of the crate, so
    // what comes next can only stem from the move.
    events.clear();

    marker.setPosition({0.0f, 0.5f, 0.0f});
    run(kStep);
    EXPECT_EQ(eventsBetween(crate, marker, true), 1);
}

TEST_F(PhysicsTest, HiddenObjectsTakeNoPartUntilShownAgain)
{
    GameObject& crate = addCrate("Crate", {0.0f, 3.0f});
    world.objectHidden(crate);
    run(1.0f);
    EXPECT_EQ(crate.position().y, 3.0f) << "a hidden body does not move";
    EXPECT_EQ(crate.get<Body>()->velocity(), (Vec2{0.0f, 0.0f}));

    world.objectShown(crate);
    world.objectHidden(*ground);
    run(1.5f);
    EXPECT_LT(crate.position().y, -1.0f) << "it fell through the hidden platform";
    EXPECT_TRUE(events.empty());

    // The crate has been falling for 1.5 s and keeps that speed, near 15 m/s, when it is put back
    // above the platform, so it also has to land from a fast approach.
    crate.setPosition({0.0f, 2.0f, 0.0f});
    world.objectShown(*ground);
    run(2.0f);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
    EXPECT_EQ(eventsBetween(crate, *ground, false), 1);
}

TEST_F(PhysicsTest, ADestroyedObjectLeavesNoEventsBehind)
{
    // A crate lands on a resting one while nobody takes the events; then it
    // is destroyed, or, for comparison, left alone.
    for (const bool destroyIt : {false, true}) {
        GameObject& lower = addCrate("Lower", {0.0f, 0.6f});
        GameObject& upper = addCrate("Upper", {0.0f, 2.0f});
        // Stepped directly because run() would take the events away. After one second two landings
        // are queued, lower on ground and upper on lower, and destroying the upper crate must
        // remove the second.
        for (int i = 0; i < 60; ++i)
            world.step(kStep);
        if (destroyIt)
            destroy(upper);
        const std::vector<PhysicsEvent> handedOut = world.takeEvents();

        ASSERT_EQ(handedOut.size(), destroyIt ? 1u : 2u) << "destroyed: " << destroyIt;
        for (const PhysicsEvent& e : handedOut)
            EXPECT_TRUE(e.a && e.b);
        // The platform counts as a body too: platform and lower crate make 2, and the upper one,
        // if kept, makes 3.
        EXPECT_EQ(world.bodyCount(), destroyIt ? 2 : 3);

        if (!destroyIt)
            destroy(upper);
        destroy(lower);
    }
}

TEST_F(PhysicsTest, ObjectFreedWithoutNoticeLosesItsBodyAndItsEvents)
{
    GameObject& lower = addCrate("Lower", {0.0f, 0.6f});
    GameObject& lost = addCrate("Lost", {0.0f, 1.7f});
    for (int i = 0; i < 60; ++i)
        world.step(kStep);  // both landings queued
    std::erase_if(objects, [&](const auto& p) { return p.get() == &lost; });  // freed, no objectDestroyed

    const std::vector<PhysicsEvent> handedOut = world.takeEvents();
    ASSERT_EQ(handedOut.size(), 1u);
    EXPECT_TRUE(handedOut[0].a && handedOut[0].b);
    // The body count is read only after one more step, which gives the world a chance to drop the
    // body whose object has gone.
    run(kStep);
    EXPECT_EQ(world.bodyCount(), 2);
    EXPECT_NEAR(lower.position().y, 0.5f, 0.03f);
}

TEST(PhysicsWorldLifetime, ObjectsThatOutliveTheWorldNoLongerReachIntoIt)
{
    // Declared outside the inner block so that the world is destroyed first, the reverse of the
    // fixture's order.
    GameObject crate("Crate");
    crate.add<Body>();
    crate.add<BoxCollider>();
    {
        ScenePhysics world;
        world.objectShown(crate);
        world.step(kStep);
        EXPECT_TRUE(crate.get<Body>()->awakeInPhysics());
    }
    EXPECT_FALSE(crate.get<Body>()->awakeInPhysics());
    crate.get<Body>()->setGravityScale(2.0f);  // must not touch the freed world
    EXPECT_EQ(crate.get<Body>()->gravityScale(), 2.0f);
}

// ---- towers of dropped crates

using scenarios::TowerOptions;
using scenarios::TowerOutcome;

struct TowerCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    scenarios::TowerLayout layout;
    float standSeconds;
};

class TowerTest : public ::testing::TestWithParam<TowerCase> {};

TEST_P(TowerTest, StandsWithEveryCrateWhereItLanded)
{
    const TowerCase& c = GetParam();
    // Only layouts a real stack could take: every drop within the footprint
    // of every crate under it.
    ASSERT_LT(scenarios::layoutReach(c.layout), 0.5f);

    // The physics settings stay at the scenario's defaults, which is what sets these towers apart
    // from the one in FallsWithBox2dsUsualSettings.
    TowerOptions options;
    options.layout = c.layout;
    options.standSeconds = c.standSeconds;
    const TowerOutcome out = scenarios::runTower(options);

    EXPECT_TRUE(out.allStanding()) << out.summary();
    EXPECT_EQ(out.firstFallStep, -1) << out.summary();
    EXPECT_LT(out.maxSlotError, 0.1f) << "crates slid or bounced off where they were dropped; " << out.summary();
    EXPECT_LT(out.maxBounce, 0.03f) << out.summary();
    EXPECT_LT(out.maxSettledSpeed, 0.2f) << "the stack still jitters a second after a drop; " << out.summary();
}

INSTANTIATE_TEST_SUITE_P(
    Towers, TowerTest,
    ::testing::Values(TowerCase{"Aligned40For120s", scenarios::alignedLayout(40), 120.0f},
                      TowerCase{"Zigzag25", scenarios::zigzagLayout(25, 0.25f), 30.0f},
                      TowerCase{"Random25Seed8", scenarios::randomLayout(25, 0.25f, 8), 30.0f},
                      TowerCase{"Random25Seed37", scenarios::randomLayout(25, 0.25f, 37), 30.0f}),
    [](const ::testing::TestParamInfo<TowerCase>& tower) { return std::string(tower.param.name); });

// Keeps the scenario honest: the same kind of tower does fall with Box2D's
// usual settings, so a tower that stands above is the settings' doing.
TEST(TowerScenario, FallsWithBox2dsUsualSettings)
{
    TowerOptions options;
    // An easier task than the aligned tower above, with half the crates and a twelfth of the
    // standing time, so the fall cannot be put down to a harder layout.
    options.layout = scenarios::alignedLayout(20);
    options.standSeconds = 10.0f;
    options.physics = scenarios::box2dDefaultSettings();
    const TowerOutcome out = scenarios::runTower(options);
    EXPECT_FALSE(out.allStanding()) << out.summary();
}

TEST(TowerScenario, LayoutsShiftEachCrateFromTheOneBelowWithinTheAskedRange)
{
    const auto random = scenarios::randomLayout(25, 0.25f, 8);
    ASSERT_EQ(random.size(), 25u);
    // The bottom crate has none below it to be shifted from.
    EXPECT_EQ(random[0], 0.0f);
    float largest = 0.0f;
    for (float shift : random) {
        EXPECT_LE(std::fabs(shift), 0.25f);
        largest = std::max(largest, std::fabs(shift));
    }
    EXPECT_GT(largest, 0.2f) << "the draws should use the range";
    EXPECT_EQ(random, scenarios::randomLayout(25, 0.25f, 8)) << "a seed gives one layout";

    EXPECT_FLOAT_EQ(scenarios::layoutReach(scenarios::zigzagLayout(25, 0.25f)), 0.25f);
    // The shifts add up along the stack, and the reach is the widest gap between two crates, here
    // 0.4 - 0. Neither the largest single shift, 0.2, nor the last position, 0.3, would give that.
    EXPECT_FLOAT_EQ(scenarios::layoutReach({0.0f, 0.2f, 0.2f, -0.1f}), 0.4f);  // x: 0, 0.2, 0.4, 0.3
}

}  // namespace
}  // namespace cs
