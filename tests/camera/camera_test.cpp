/*
 * Checks how the level camera follows its goal and how clouds drift, by stepping a runtime frame
 * by frame and comparing positions with hand-worked numbers. In the camera tests, zoom steps or a
 * kept object move the follower's target, and each frame then closes part of the gap to it. The
 * target exists only after the first frame, so a level is loaded and run for one frame before it
 * is zoomed. Static values outlive a level, so tests that load several reset them in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraCaller.h"
#include "camera/Cloud.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

class CameraTest : public LevelFixture {
protected:
    // Looked up by name at each call, because some tests load the level more than once and a
    // stored reference could belong to the previous scene.
    GameObject& cameraObject() { return *rt.find("Camera"); }
    CameraFollow& follow() { return *cameraObject().get<CameraFollow>(); }

    // The level with zoom steps on and the follower's target taken.
    void startZoomingLevel()
    {
        // The order matters: creating the manager clears countbool, so it can be set only after
        // loading, and the frame in between lets the follower take its target at the starting view
        // size.
        loadLevel();
        frames(1);
        GameManager::countbool = true;
    }
    // Three MoveCamera calls make one step, which widens the view size by 2, say from 7 to 9. The
    // follower's goal rises by the same 2, so once the camera arrives, the bottom edge of the view
    // is back where it was.
    void zoomStep()
    {
        for (int i = 0; i < 3; ++i)
            manager->MoveCamera();
    }
};

TEST_F(CameraTest, BeforeTheFirstZoomStepTheCameraStaysExactlyWhereTheLevelPutIt)
{
    loadLevel();
    // Moved before the first frame runs, so this odd position is the one the follower takes as its
    // target.
    cameraObject().setPosition({0.5f, -1.25f, -10.0f});
    frames(120);
    EXPECT_EQ(cameraObject().position(), (Vec3{0.5f, -1.25f, -10.0f}));
    EXPECT_EQ(follow().targetPos, (Vec3{0.5f, -1.25f, -10.0f}));
}

TEST_F(CameraTest, AfterAZoomStepTheCameraRisesSteadilyNeverPassesTheTargetAndCoversAbout63PercentInASecond)
{
    startZoomingLevel();
    const Vec3 from = cameraObject().position();
    zoomStep();
    float previous = from.y;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_FLOAT_EQ(follow().targetPos.y, from.y + 2.0f) << "the follower saw its camera widen";
        const Vec3 p = cameraObject().position();
        EXPECT_GT(p.y, previous);
        EXPECT_LE(p.y, from.y + 2.0f);
        EXPECT_EQ(p.x, from.x);
        EXPECT_EQ(p.z, from.z);
        previous = p.y;
    }
    // Each frame of 1/60 s covers 1/60 of the remaining gap, so 59/60 of it is left. After 60
    // frames about 0.365 of the 2 units remains, hence a rise of 1.27.
    const double expected = 2.0 * (1.0 - std::pow(59.0 / 60.0, 60.0));  // 1.2703
    EXPECT_NEAR(cameraObject().position().y - from.y, expected, 1e-3);
    frames(60 * 30);
    EXPECT_LE(cameraObject().position().y, from.y + 2.0f);
    EXPECT_NEAR(cameraObject().position().y, from.y + 2.0f, 1e-3);
}

// The endless level's view: zoom steps stop where the view would pass its
// widest, and from there the camera rises with what it keeps in view.
TEST_F(CameraTest, AtTheWidestViewZoomStepsStopAndTheCameraRisesToKeepItsObjectBelowTheTopEdge)
{
    startZoomingLevel();
    manager->maxViewSize = 12.0f;  // the fixture's camera starts at 7
    GameObject& spawn = *rt.instantiate(GameObject("Spawn"));  // low in the view: nothing to follow yet
    spawn.setPosition({0.0f, 2.0f, 0.0f});
    follow().keepInView = Handle<GameObject>(&spawn);
    follow().headroom = 4.0f;
    const float startY = cameraObject().position().y;
    for (int step = 0; step < 4; ++step)
        zoomStep();
    EXPECT_FLOAT_EQ(manager->ViewCam->size, 11.0f) << "7 + 2 + 2, and 13 would pass 12";
    frames(1);
    EXPECT_FLOAT_EQ(follow().targetPos.y, startY + 4.0f);
    EXPECT_EQ(manager->zoomCount(), 0);

    spawn.setPosition({0.0f, 30.0f, 0.0f});  // high above the view's top edge
    frames(1);
    // The headroom becomes 4 * 11 / 7, about 6.29. The size is half the view's height, so the goal
    // is 30 + 6.29 - 11, about 25.29. With the object at 10 the same sum gives about 5.29, which
    // is lower and therefore ignored.
    const float headroom = 4.0f * 11.0f / 7.0f;  // given at the starting size, grown with the view
    EXPECT_FLOAT_EQ(follow().targetPos.y, 30.0f + headroom - 11.0f);
    frames(60 * 30);
    EXPECT_NEAR(cameraObject().position().y + 11.0f - spawn.position().y, headroom, 1e-2);
    spawn.setPosition({0.0f, 10.0f, 0.0f});
    frames(60);
    EXPECT_FLOAT_EQ(follow().targetPos.y, 30.0f + headroom - 11.0f) << "it never comes down";
}

// A spawn point far above the view asks the camera up; the ground (the
// stack's top, before any crate has landed) holds it where the ground shows.
TEST_F(CameraTest, WhereTheFramingRulesDisagreeTheStackStaysInView)
{
    for (bool keepStack : {false, true}) {
        SCOPED_TRACE(keepStack);
        resetGameRunWideValues();
        startZoomingLevel();
        GameObject& spawn = *rt.instantiate(GameObject("Spawn"));
        spawn.setPosition({0.0f, 30.0f, 0.0f});
        follow().keepInView = Handle<GameObject>(&spawn);
        follow().headroom = 4.0f;
        follow().keepStackInView = keepStack;
        follow().stackMargin = 1.5f;
        frames(60 * 30);
        const float groundTop = -6.0f + 0.5f;
        // No zoom step is taken, so the size is still 7. With the stack kept, the camera settles
        // near y = 0, its bottom edge at -7 and the ground's top at -5.5. Without it, the camera
        // climbs to 30 + 4 - 7 = 27 and its bottom edge to 20.
        const float bottomEdge = cameraObject().position().y - 7.0f;
        if (keepStack)
            EXPECT_NEAR(groundTop - bottomEdge, 1.5f, 1e-2);
        else
            EXPECT_LT(groundTop, bottomEdge) << "the spawn point alone takes the ground out of the view";
    }
}

TEST_F(CameraTest, TwoQuickZoomStepsMoveTheGoalAndTheCameraDoesNotStopHalfway)
{
    startZoomingLevel();
    const float fromY = cameraObject().position().y;
    zoomStep();
    frames(10);
    // Ten frames in, the camera has risen only about 0.31. The second step adds to the goal, not
    // to the camera's current height, so the target is 4 above the start and not 2.31.
    zoomStep();
    float previous = cameraObject().position().y;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        EXPECT_FLOAT_EQ(follow().targetPos.y, fromY + 4.0f);
        const float y = cameraObject().position().y;
        EXPECT_GT(y, previous) << "frame " << i;  // still climbing as it passes the first goal
        EXPECT_LE(y, fromY + 4.0f);
        previous = y;
        // Stops while each frame's rise is still large enough for a float to show; much closer to
        // the goal the strict "greater than previous" check could fail.
        if (fromY + 4.0f - y < 0.01f)
            break;
    }
    EXPECT_NEAR(cameraObject().position().y, fromY + 4.0f, 0.01f);
}

TEST_F(CameraTest, AFrameOfOneSecondOrMorePutsTheCameraOnItsTarget)
{
    for (float seconds : {1.0f, 2.5f}) {
        SCOPED_TRACE(seconds);
        resetGameRunWideValues();
        startZoomingLevel();
        zoomStep();
        // The share of the gap covered is the frame's length in seconds, held to 1. Unlimited, 2.5
        // s would carry the camera 5 units up for a gap of 2.
        rt.frame(seconds);
        EXPECT_EQ(cameraObject().position(), follow().targetPos);
    }
}

TEST_F(CameraTest, TheZoomSwitchIsOnFromTheFirstFrameWhereverItStandsAndOffWithoutIt)
{
    struct Case {
        const char* name;
        bool withSwitch;
        bool switchFirst;
    };
    const Case cases[] = {
        {"switch before the manager", true, true},
        {"switch after the manager", true, false},
        {"no switch", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameRunWideValues();
        GameManager::countbool = true;  // left over from an earlier level
        auto root = std::make_unique<GameObject>("Scene");
        if (c.withSwitch && c.switchFirst)
            root->addChild("Zoom").add<CameraCaller>();
        root->addChild("Manager").add<GameManager>();
        if (c.withSwitch && !c.switchFirst)
            root->addChild("Zoom").add<CameraCaller>();
        // Creation clears the flag and the switch sets it during the first frame, once both
        // objects exist. That is why their order under the root makes no difference.
        rt.adoptScene("Level", std::move(root));
        EXPECT_FALSE(GameManager::countbool);  // the manager's creation cleared it
        frames(1);
        EXPECT_EQ(GameManager::countbool, c.withSwitch);
        frames(60);
        EXPECT_EQ(GameManager::countbool, c.withSwitch);  // and nothing clears it during the level
    }
}

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override { rt.log().setEcho(false); }

    Cloud& cloudAt(float x)
    {
        auto root = std::make_unique<GameObject>("Scene");
        GameObject& o = root->addChild("Cloud");
        o.setPosition({x, 3.0f, 1.0f});
        Cloud& c = o.add<Cloud>();
        // Moving the root hands over ownership without relocating the objects, so the reference to
        // the cloud stays valid.
        rt.adoptScene("Sky", std::move(root));
        return c;
    }
    float x(const Cloud& c) const { return c.owner()->position().x; }

    Runtime rt;
};

TEST_F(CloudTest, EveryCloudStartsTowardLargerX)
{
    Cloud& c = cloudAt(0.0f);
    EXPECT_EQ(c.speed(), 2.0f);
    rt.frame(0.5f);
    EXPECT_FLOAT_EQ(x(c), 1.0f);
    EXPECT_EQ(c.owner()->position().y, 3.0f);
    EXPECT_EQ(c.owner()->position().z, 1.0f);
}

TEST_F(CloudTest, ACloudThatCrossesTheRightBoundStandsBeyondItForOneFrameAndComesBack)
{
    Cloud& c = cloudAt(6.99f);
    // One step is 2/60, about 0.033. The cloud is not held at the bound: it keeps its new x of
    // 7.0233, and the reversed speed first acts in the next frame.
    rt.frame(1.0f / 60.0f);
    EXPECT_NEAR(x(c), 7.0233f, 1e-4);
    EXPECT_EQ(c.speed(), -2.0f);
    rt.frame(1.0f / 60.0f);
    EXPECT_NEAR(x(c), 6.99f, 1e-4);
    EXPECT_EQ(c.speed(), -2.0f);
}

TEST_F(CloudTest, ReversalNeedsANewXStrictlyBeyondABound)
{
    struct Case {
        const char* name;
        float startX;
        float expectX;
        float expectSpeed;
    };
    // One frame of 0.5 s at speed 2 moves one unit.
    const Case cases[] = {
        {"lands exactly on max_X", 6.0f, 7.0f, 2.0f},
        {"crosses max_X", 6.5f, 7.5f, -2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cloud& cloud = cloudAt(c.startX);
        rt.frame(0.5f);
        EXPECT_FLOAT_EQ(x(cloud), c.expectX);
        EXPECT_EQ(cloud.speed(), c.expectSpeed);
    }
}

TEST_F(CloudTest, OnTheWayBackTheLeftBoundTurnsItAgain)
{
    Cloud& c = cloudAt(6.5f);
    rt.frame(0.5f);  // turns at the right bound
    ASSERT_EQ(c.speed(), -2.0f);
    // Placed by hand near the left side to spare the long drift back; its speed stays -2, so the
    // next half second takes it one unit further left.
    c.owner()->setPosition({-6.79f, 3.0f, 1.0f});
    rt.frame(0.5f);
    EXPECT_NEAR(x(c), -7.79f, 1e-5);
    EXPECT_EQ(c.speed(), 2.0f);
    rt.frame(0.5f);
    EXPECT_NEAR(x(c), -6.79f, 1e-5);
}

// A bound negates the speed whichever way the cloud is heading. From 10 it steps to 10.033, turns,
// returns to 10, is still outside and turns again. From -9 it steps right to -8.967 and turns back
// just the same, so it never strays more than one step.
TEST_F(CloudTest, ACloudOutsideTheBandStepsBackAndForthOnTheSpot)
{
    for (float start : {10.0f, -9.0f}) {
        SCOPED_TRACE(start);
        Cloud& c = cloudAt(start);
        for (int i = 0; i < 120; ++i) {
            rt.frame(1.0f / 60.0f);
            EXPECT_NEAR(x(c), start, 2.0f / 60.0f + 1e-4f);
        }
    }
}

}  // namespace
}  // namespace cs::test
