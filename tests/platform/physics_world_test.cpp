#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/physics/Physics.h"

// The physics world alone: bodies, shapes and poses, no objects or runtime.

namespace cs {
namespace {

constexpr float kStep = 1.0f / 60.0f;

PhysicsSettings withoutResting()
{
    PhysicsSettings s;
    s.freezeDepth = 0;
    s.earlySleepSeconds = 0.0f;
    return s;
}

// Freezing eight deep, so that a tower of a dozen crates has a frozen
// bottom and a loose top of its own; at the coarse grade alone, so that a
// crate pulled out or falling past the others does not hand the stack to
// the fine grade's own freezing (LeaningTopTest).
PhysicsSettings eightDeep()
{
    PhysicsSettings s;
    s.freezeDepth = 8;
    s.fineSubSteps = 0;
    return s;
}

// A world with a wide platform whose top face is at y = 0, crates of the
// shipped kind, and every event it hands out kept.
class PhysicsWorldTest : public ::testing::Test {
protected:
    explicit PhysicsWorldTest(const PhysicsSettings& settings = eightDeep()) : world(settings)
    {
        ground = world.createBody({BodyType::Static, {{0.0f, -0.5f}, 0.0f}}, {BoxShape{{8.0f, 1.0f}}});
    }

    BodyId addCrate(Vec2 at, float gravityScale = 1.0f)
    {
        BodyDef def;
        def.pose.position = at;
        def.gravityScale = gravityScale;
        BoxShape box;
        box.size = {0.985f, 0.985f};
        box.friction = 0.9f;
        return world.createBody(def, {box});
    }

    // Crates standing one on another on the platform, bottom first.
    std::vector<BodyId> standTower(int crates)
    {
        std::vector<BodyId> tower;
        for (int i = 0; i < crates; ++i)
            tower.push_back(addCrate({0.0f, 0.4925f + 0.985f * static_cast<float>(i)}));
        return tower;
    }

    void run(float seconds)
    {
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : world.takeEvents())
                events.push_back(e);
        }
    }

    // Steps until the condition holds; false if it did not within the time.
    template <class Condition>
    bool runUntil(float seconds, Condition done)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
            if (done())
                return true;
            run(kStep);
        }
        return done();
    }

    int frozen(const std::vector<BodyId>& bodies) const
    {
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [&](BodyId b) { return world.isFrozen(b); }));
    }

    // How often a begin was reported for each pair of bodies.
    std::map<std::pair<BodyId, BodyId>, int> beginsByPair() const
    {
        std::map<std::pair<BodyId, BodyId>, int> out;
        for (const ContactEvent& e : events)
            ++out[std::minmax(e.a, e.b)];
        return out;
    }

    PhysicsWorld world;
    BodyId ground = 0;
    std::vector<ContactEvent> events;
};

// ---- the body interface

TEST_F(PhysicsWorldTest, ABodyFallsOntoThePlatformAndTheStepSaysWhereItWent)
{
    const BodyId crate = addCrate({1.0f, 3.0f});
    run(kStep);
    ASSERT_EQ(world.movedBodies().size(), 1u);
    EXPECT_EQ(world.movedBodies()[0].id, crate);
    EXPECT_LT(world.movedBodies()[0].pose.position.y, 3.0f);

    run(3.0f);
    EXPECT_NEAR(world.pose(crate).position.y, 0.4925f, 0.03f);
    EXPECT_FALSE(world.isAwake(crate));
    EXPECT_TRUE(world.movedBodies().empty()) << "a sleeping body does not move";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::minmax(events[0].a, events[0].b), std::minmax(crate, ground));
    EXPECT_FALSE(events[0].trigger);
}

TEST_F(PhysicsWorldTest, ADestroyedBodyIsGoneWithItsEvents)
{
    const BodyId crate = addCrate({0.0f, 0.6f});
    world.step(kStep);
    world.destroyBody(crate);
    EXPECT_FALSE(world.contains(crate));
    EXPECT_TRUE(world.takeEvents().empty());
    EXPECT_EQ(world.bodyCount(), 1);
    const BodyId next = addCrate({0.0f, 0.6f});
    EXPECT_NE(next, crate) << "ids are not reused";
}

// ---- buried crates rest as ground

TEST_F(PhysicsWorldTest, TheBottomOfATallStillTowerFreezesAndItsTopStaysLoose)
{
    const std::vector<BodyId> tower = standTower(14);
    run(1.5f);
    // Eight or more crates on it: the bottom six.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(world.isFrozen(tower[static_cast<std::size_t>(i)]), i < 6) << "crate " << i;
    EXPECT_EQ(world.frozenBodyCount(), 6);
    EXPECT_FALSE(world.isAwake(tower[0]));
    EXPECT_EQ(world.velocity(tower[0]), (Vec2{0.0f, 0.0f}));
}

TEST_F(PhysicsWorldTest, AFrozenCrateThawsWhenGameCodeMovesItAndSoDoTheFrozenOnesOnIt)
{
    const std::vector<BodyId> tower = standTower(14);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 6);

    // The fourth crate is pulled out to the side: it and the two frozen ones
    // on it thaw, the crates above fall onto the third.
    world.moveBody(tower[3], {{3.0f, 0.4925f}, 0.0f});
    EXPECT_FALSE(world.isFrozen(tower[3]));
    EXPECT_FALSE(world.isFrozen(tower[4]));
    EXPECT_FALSE(world.isFrozen(tower[5]));
    EXPECT_TRUE(world.isFrozen(tower[2]));
    EXPECT_TRUE(world.isAwake(tower[3]));
    EXPECT_TRUE(world.isAwake(tower[6])) << "the crates above must not hang in the air";
    run(0.5f);
    EXPECT_NEAR(world.pose(tower[3]).position.x, 3.0f, 0.01f);
    EXPECT_NEAR(world.pose(tower[4]).position.y, 0.4925f + 3.0f * 0.985f, 0.05f)
        << "the crates above the gap came down onto the third";
}

TEST_F(PhysicsWorldTest, FrozenCratesThawWhenTheTopOfTheTowerFallsBackToThem)
{
    const std::vector<BodyId> tower = standTower(16);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 8);

    // The top six fall off (game code carries them to the ground beside the tower).
    for (int i = 10; i < 16; ++i)
        world.moveBody(tower[static_cast<std::size_t>(i)], {{-3.0f, 0.5f + 1.1f * static_cast<float>(i - 10)}, 0.0f});
    run(kStep);
    // Ten left standing: only the two lowest still have eight on them.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(world.isFrozen(tower[static_cast<std::size_t>(i)]), i < 2) << "crate " << i;
    run(2.0f);
    EXPECT_EQ(frozen(tower), 2) << "nothing freezes again while the tower stays as short";
}

// Frozen crates are static, and Box2D sees nothing between two static
// bodies: a frozen crate must not hang in the air or hide from a trigger.
TEST_F(PhysicsWorldTest, AFrozenCrateThawsWhenWhatItRestsOnGoesOrATriggerIsMovedOntoIt)
{
    const std::vector<BodyId> tower = standTower(14);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 6);

    world.destroyBody(tower[2]);
    EXPECT_FALSE(world.isFrozen(tower[3])) << "it rested on the destroyed crate";
    run(2.0f);
    EXPECT_NEAR(world.pose(tower[3]).position.y, 0.4925f + 2.0f * 0.985f, 0.05f) << "it came down onto the second";
    std::vector<BodyId> left = tower;
    left.erase(left.begin() + 2);
    EXPECT_EQ(frozen(left), 5) << "thirteen crates at rest again: the bottom five have eight on them";

    BoxShape area;
    area.size = {3.0f, 0.5f};
    area.isSensor = true;
    const BodyId marker = world.createBody({BodyType::Static, {{0.0f, 30.0f}, 0.0f}}, {area});
    events.clear();
    world.moveBody(marker, {{0.0f, 0.4925f}, 0.0f});
    run(kStep);
    EXPECT_FALSE(world.isFrozen(tower[0]));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::minmax(events[0].a, events[0].b), std::minmax(marker, tower[0]));
    EXPECT_TRUE(events[0].trigger);
}

TEST_F(PhysicsWorldTest, FreezingAndThawingSendNoContactEvents)
{
    const std::vector<BodyId> tower = standTower(16);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 8);
    // Every pair that touches was reported once, frozen or not.
    auto begins = beginsByPair();
    EXPECT_EQ(begins.size(), 16u);
    for (const auto& [pair, count] : begins)
        EXPECT_EQ(count, 1) << pair.first << "-" << pair.second;

    // Thaw everything by making the tower short, let the rest settle and
    // freeze what it can again; then wake it all with a new gravity scale.
    for (int i = 10; i < 16; ++i)
        world.moveBody(tower[static_cast<std::size_t>(i)], {{-3.0f, 0.5f + 1.1f * static_cast<float>(i - 10)}, 0.0f});
    run(2.0f);
    for (BodyId crate : tower)
        world.setGravityScale(crate, 3.0f);
    run(2.0f);
    for (int i = 10; i < 16; ++i)
        world.moveBody(tower[static_cast<std::size_t>(i)], {{0.0f, 10.4f + 1.2f * static_cast<float>(i - 10)}, 0.0f});
    run(4.0f);
    ASSERT_GT(frozen(tower), 2) << "the tower grew again and froze again";

    begins = beginsByPair();
    for (int i = 0; i < 10; ++i) {
        const BodyId lower = i == 0 ? ground : tower[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ((begins[std::minmax(lower, tower[static_cast<std::size_t>(i)])]), 1) << "crate " << i;
    }
}

// Two towers that differ only in freezing see the same contacts begin.
TEST(PhysicsWorldResting, AFrozenTowerReportsTheContactsAPlainOneDoes)
{
    std::map<std::pair<BodyId, BodyId>, int> seen[2];
    for (int freezing = 0; freezing < 2; ++freezing) {
        PhysicsSettings settings = withoutResting();
        settings.freezeDepth = freezing == 1 ? 8 : 0;
        PhysicsWorld world(settings);
        world.createBody({BodyType::Static, {{0.0f, -0.5f}, 0.0f}}, {BoxShape{{8.0f, 1.0f}}});
        // Crates dropped one by one onto the stack, as in play.
        for (int i = 0; i < 14; ++i) {
            BodyDef def;
            def.pose.position = {0.0f, 2.0f + 0.985f * static_cast<float>(i)};
            BoxShape box;
            box.size = {0.985f, 0.985f};
            box.friction = 0.9f;
            world.createBody(def, {box});
            for (int s = 0; s < 60; ++s) {
                world.step(kStep);
                for (const ContactEvent& e : world.takeEvents())
                    ++seen[freezing][std::minmax(e.a, e.b)];
            }
        }
        if (freezing == 1) {
            EXPECT_GT(world.frozenBodyCount(), 0);
        }
    }
    EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(PhysicsWorldTest, OverhangingCratesOnATallTowerStillFall)
{
    const std::vector<BodyId> tower = standTower(14);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 6);

    // Three crates stepping out to the right on top, each 0.45 past the one
    // below: together they hang far past the tower's edge and topple.
    std::vector<BodyId> overhang;
    const float top = world.pose(tower.back()).position.y;
    for (int i = 1; i <= 3; ++i)
        overhang.push_back(addCrate({0.45f * static_cast<float>(i), top + 0.985f * static_cast<float>(i)}));
    run(3.0f);
    for (BodyId crate : overhang)
        EXPECT_LT(world.pose(crate).position.y, top) << "an overhanging crate stayed up";
    EXPECT_TRUE(world.isFrozen(tower[0])) << "the buried part stays put";
}

// A staircase stepping the same way at every crate, built one crate at a
// time with the shipped settings, so that the bottom freezes while it is
// short: it stands while the centre of mass of the crates on the bottom one
// lies over it (19 crates, ten steps out on average: 0.05 a step at most)
// and tips once it does not, as it would with every crate loose.
class LeaningStackTest : public PhysicsWorldTest, public ::testing::WithParamInterface<float> {
protected:
    LeaningStackTest() : PhysicsWorldTest(PhysicsSettings{}) {}
};

TEST_P(LeaningStackTest, StandsOnlyWhileItsCentreOfMassIsOverItsBase)
{
    const float step = GetParam();
    std::vector<BodyId> stack;
    for (int i = 0; i < 20; ++i) {
        stack.push_back(addCrate({step * static_cast<float>(i), 0.5f + 0.986f * static_cast<float>(i)}));
        run(0.5f);
    }
    run(3.0f);
    const bool standing = world.pose(stack.back()).position.y > 0.985f * 19.0f;
    EXPECT_EQ(standing, step <= 0.05f) << "a stack leaning " << step << " a crate, " << frozen(stack) << " frozen";
}

INSTANTIATE_TEST_SUITE_P(Steps, LeaningStackTest, ::testing::Values(0.025f, 0.0625f, 0.1f, 0.15f));

// What tips a stack is weight: with the upper half of the same staircase
// falling at three times the gravity, its centre of weight lies past the
// bottom crate's edge (0.54 out, where the centre of mass is 0.43 out), and
// it must tip as a loose one would, not stand on crates frozen by mass.
class HeavyTopStackTest : public PhysicsWorldTest, public ::testing::WithParamInterface<float> {
protected:
    HeavyTopStackTest() : PhysicsWorldTest(PhysicsSettings{}) {}
};

TEST_P(HeavyTopStackTest, StandsOnlyWhileItsCentreOfWeightIsOverItsBase)
{
    const float upperGravity = GetParam();
    std::vector<BodyId> stack;
    for (int i = 0; i < 20; ++i) {
        stack.push_back(addCrate({0.045f * static_cast<float>(i), 0.5f + 0.986f * static_cast<float>(i)},
                                 i < 10 ? 1.0f : upperGravity));
        run(0.5f);
    }
    run(3.0f);
    const bool standing = world.pose(stack.back()).position.y > 0.985f * 19.0f;
    EXPECT_EQ(standing, upperGravity == 1.0f) << "upper half at gravity " << upperGravity << ", " << frozen(stack)
                                              << " frozen";
}

INSTANTIATE_TEST_SUITE_P(UpperHalfGravity, HeavyTopStackTest, ::testing::Values(1.0f, 3.0f));

// A crate resting near the edge of the one under it keeps the crates under
// it loose for four levels down, where a landing or a heavier draw of
// gravity would rock them with it; one well inside lets them freeze. The
// straight tower freezes first (crates 0-5, two or more on each), then the
// crate goes on its top, 0.44 out (0.05 inside the edge, under the margin):
// crates 4 and 5 thaw and 6 stays loose. At 0.2 or 0 out, 6 freezes too.
// (The coarse grade alone: a crate this far out leans, and a leaning stack
// is solved at the fine grade, below.)
// The shipped settings with the fine grade's slices set (0: the coarse grade only).
PhysicsSettings withFineSlices(int slices)
{
    PhysicsSettings s;
    s.fineSubSteps = slices;
    return s;
}

class CrateNearAnEdgeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<float> {
protected:
    CrateNearAnEdgeTest() : PhysicsWorldTest(withFineSlices(0)) {}
};

TEST_P(CrateNearAnEdgeTest, KeepsTheFourCratesUnderItLooseAndOnlyThose)
{
    const float offset = GetParam();
    const bool nearEdge = offset > 0.4925f - PhysicsSettings{}.balanceMargin;
    const std::vector<BodyId> tower = standTower(8);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 6);

    const float top = world.pose(tower.back()).position.y;
    const BodyId crate = addCrate({offset, top + 0.99f});
    run(2.0f);
    ASSERT_GT(world.pose(crate).position.y, top + 0.9f) << "the crate stands on the tower";
    for (int i = 0; i < 8; ++i) {
        const bool expected = nearEdge ? i < 4 : i < 7;
        EXPECT_EQ(world.isFrozen(tower[static_cast<std::size_t>(i)]), expected) << "crate " << i << ", top " << offset << " out";
    }
}

INSTANTIATE_TEST_SUITE_P(TopOffsets, CrateNearAnEdgeTest, ::testing::Values(0.0f, 0.2f, 0.44f));

// A leaning stack is solved at the fine grade, which freezes only crates
// four deep under a stack whose every crate carries its load 0.25 inside
// its support. The straight tower of eight freezes at the coarse grade
// (crates 0-5); a ninth crate 0.2 out (0.29 inside the edge: it leans) turns
// the fine grade on, and only crates 0-4 stay frozen. Straight on top, or
// with the fine grade off, crates 0-6 freeze as before.
struct LeanCase {
    float offset;
    bool fineGrade;
    int frozenAfter;
};

class LeaningTopTest : public PhysicsWorldTest, public ::testing::WithParamInterface<LeanCase> {
protected:
    LeaningTopTest() : PhysicsWorldTest(withFineSlices(GetParam().fineGrade ? 8 : 0)) {}
};

TEST_P(LeaningTopTest, TurnsTheFineGradeOnWithItsOwnFreezing)
{
    const LeanCase c = GetParam();
    const std::vector<BodyId> tower = standTower(8);
    run(1.5f);
    ASSERT_EQ(frozen(tower), 6);

    const float top = world.pose(tower.back()).position.y;
    const BodyId crate = addCrate({c.offset, top + 0.99f});
    run(2.0f);
    ASSERT_GT(world.pose(crate).position.y, top + 0.9f) << "the crate stands on the tower";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(world.isFrozen(tower[static_cast<std::size_t>(i)]), i < c.frozenAfter)
            << "crate " << i << ", top " << c.offset << " out";
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaningTopTest,
                         ::testing::Values(LeanCase{0.0f, true, 7}, LeanCase{0.2f, true, 5},
                                           LeanCase{0.2f, false, 7}));

// ---- deep frozen crates share one body

// Freezing two deep and looking four under the loose top: a tower of 30 has
// its lowest crates under the window, on the bedrock.
PhysicsSettings shallowWindow()
{
    PhysicsSettings s;
    s.freezeDepth = 2;
    s.balanceWindow = 4;
    return s;
}

class BedrockTest : public PhysicsWorldTest {
protected:
    BedrockTest() : PhysicsWorldTest(shallowWindow()) {}

    std::vector<BodyId> settledTower()
    {
        std::vector<BodyId> tower = standTower(30);
        run(4.0f);
        return tower;
    }
};

TEST_F(BedrockTest, CratesDeepUnderTheWindowShareOneBodyAndKeepTheirPlacesAndContacts)
{
    const std::vector<BodyId> tower = settledTower();
    EXPECT_EQ(world.bodyCount(), 31);
    EXPECT_LE(world.solverBodyCount(), 31 - 20) << "the deep crates went onto one body";
    EXPECT_EQ(frozen(tower), 28);

    // The same tower with a window that reaches the ground: nothing merges,
    // and every crate stands where the merged ones stand (within what
    // thawing and freezing again under a change move them).
    PhysicsSettings wholeWindow = shallowWindow();
    wholeWindow.balanceWindow = 100;
    PhysicsWorld plain(wholeWindow);
    plain.createBody({BodyType::Static, {{0.0f, -0.5f}, 0.0f}}, {BoxShape{{8.0f, 1.0f}}});
    std::vector<BodyId> plainTower;
    for (std::size_t i = 0; i < tower.size(); ++i) {
        BodyDef def;
        def.pose = world.pose(tower[i]);
        def.pose.position.y = 0.4925f + 0.985f * static_cast<float>(i);
        def.pose.angle = 0.0f;
        BoxShape box;
        box.size = {0.985f, 0.985f};
        box.friction = 0.9f;
        plainTower.push_back(plain.createBody(def, {box}));
    }
    for (int i = 0; i < 240; ++i)
        plain.step(kStep);
    ASSERT_EQ(plain.solverBodyCount(), 31);
    for (std::size_t i = 0; i < tower.size(); ++i) {
        const Pose at = world.pose(tower[i]);
        const Pose there = plain.pose(plainTower[i]);
        EXPECT_NEAR(at.position.x, there.position.x, 0.01f) << "crate " << i;
        EXPECT_NEAR(at.position.y, there.position.y, 0.01f) << "crate " << i;
        EXPECT_NEAR(at.angle, there.angle, 0.01f) << "crate " << i;
    }

    world.setGravityScale(tower[0], 3.0f);  // a tap's new gravity reaches them too, and wakes nothing
    run(1.0f);
    EXPECT_FALSE(world.isAwake(tower[0]));
    EXPECT_EQ(world.velocity(tower[0]), (Vec2{0.0f, 0.0f}));
    for (const auto& [pair, count] : beginsByPair())
        EXPECT_EQ(count, 1) << pair.first << "-" << pair.second << " began again";
    EXPECT_EQ(beginsByPair().size(), 30u);
}

// Game code that moves, disables or destroys a crate on the bedrock: it gets
// a body of its own again, and the crates above it come down.
enum class Touch { Move, Disable, Destroy };

class BedrockTouchTest : public BedrockTest, public ::testing::WithParamInterface<Touch> {};

TEST_P(BedrockTouchTest, AMergedCrateThatGameCodeTouchesGetsItsOwnBodyAndTheCratesAboveComeDown)
{
    const std::vector<BodyId> tower = settledTower();
    const int solverBodies = world.solverBodyCount();
    ASSERT_LT(solverBodies, 31 - 10);
    const BodyId pulled = tower[5];
    const float underY = world.pose(tower[4]).position.y;
    const float pulledY = world.pose(pulled).position.y;
    switch (GetParam()) {
    case Touch::Move:
        world.moveBody(pulled, {{4.0f, 0.4925f}, 0.0f});
        break;
    case Touch::Disable:
        world.setEnabled(pulled, false);
        break;
    case Touch::Destroy:
        world.destroyBody(pulled);
        break;
    }
    EXPECT_FALSE(world.isFrozen(tower[6])) << "it rested on the one taken away";
    EXPECT_GT(world.solverBodyCount(), solverBodies);
    run(3.0f);
    EXPECT_NEAR(world.pose(tower[6]).position.y, pulledY, 0.05f) << "the crates above came down onto the fifth";
    EXPECT_FLOAT_EQ(world.pose(tower[4]).position.y, underY) << "the one under it stays";
    if (GetParam() == Touch::Move) {
        EXPECT_NEAR(world.pose(pulled).position.x, 4.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, BedrockTouchTest, ::testing::Values(Touch::Move, Touch::Disable, Touch::Destroy));

// ---- a still group sleeps early

TEST_F(PhysicsWorldTest, AStillTowerSleepsAfterATenthOfASecondButNotWhileGameCodeCarriesACrateInIt)
{
    const std::vector<BodyId> tower = standTower(4);
    run(1.0f);
    ASSERT_FALSE(world.isAwake(tower[3]));

    // Woken, the tower is asleep again in about a tenth of a second.
    world.setGravityScale(tower[3], 2.0f);
    run(kStep);
    ASSERT_TRUE(world.isAwake(tower[0]));
    int steps = 0;
    while (world.isAwake(tower[0]) && steps < 60) {
        run(kStep);
        ++steps;
    }
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 9);

    // A crate that game code holds against the tower keeps it awake.
    const BodyId held = addCrate({0.985f, 2.5f}, 0.0f);
    for (int i = 0; i < 60; ++i) {
        world.moveBody(held, {{0.985f, 2.5f}, 0.0f});
        run(kStep);
    }
    EXPECT_TRUE(world.isAwake(held));
    EXPECT_TRUE(world.isAwake(tower[2]));
}

TEST(PhysicsWorldResting, NothingSleepsEarlyWhereSleepingIsOffAndBox2dsOwnHalfSecondStandsWithoutIt)
{
    struct Case {
        bool allowSleeping;
        float earlySleep;
        float awakeAfter;  // seconds at rest the crate is still awake after
    };
    for (const Case c : {Case{false, 0.1f, 3.0f}, Case{true, 0.0f, 0.4f}}) {
        PhysicsSettings settings;
        settings.allowSleeping = c.allowSleeping;
        settings.earlySleepSeconds = c.earlySleep;
        PhysicsWorld world(settings);
        world.createBody({BodyType::Static, {{0.0f, -0.5f}, 0.0f}}, {BoxShape{{8.0f, 1.0f}}});
        const BodyId crate = world.createBody({BodyType::Dynamic, {{0.0f, 0.4925f}, 0.0f}}, {BoxShape{{0.985f, 0.985f}}});
        for (int i = 0; i < static_cast<int>(std::lround(c.awakeAfter / kStep)); ++i)
            world.step(kStep);
        EXPECT_TRUE(world.isAwake(crate)) << "sleeping " << c.allowSleeping << ", early " << c.earlySleep;
    }
}

}  // namespace
}  // namespace cs
