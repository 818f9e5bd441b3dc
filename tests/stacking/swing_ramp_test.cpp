// The endless level's ramp, as its level data ships: faster steps up to a
// cap, a seeded wind that blows the whole swing aside, each step said once,
// and nothing changing while a crate falls.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "level/GameManager.h"
#include "stacking/RampStage.h"
#include "tower/StackSurvey.h"
#include "stacking/SwingRamp.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

class SwingRampTest : public ::testing::Test {
protected:
    void start(std::uint64_t seed = 1)
    {
        game.reset();
        game = std::make_unique<ShippedGame>("Endless");
        game->rt().random().seed(seed);
        game->frames(2);
    }
    SwingRamp& ramp() { return *game->rt().find("Ramp")->get<SwingRamp>(); }
    GameManager& manager() { return *GameManager::instan.get(); }
    // As if the markers had counted this many crates, between two crates.
    void countedSoFar(int crates)
    {
        manager().surv = crates;
        game->frames(1);
    }
    float speed() { return std::fabs(manager().move_Speed); }

    std::unique_ptr<ShippedGame> game;
};

TEST_F(SwingRampTest, TheSwingSpeedsUpInStepsFromLevelDataAndStopsAtACapBy300Crates)
{
    start();
    const float atStart = speed();
    ASSERT_NE(ramp().stageFor(0), nullptr);
    EXPECT_FLOAT_EQ(ramp().stageFor(0)->speed, atStart) << "the first step is the level's own pace";
    // Every step's speed is at least the one before, and the last is the cap.
    float before = atStart;
    int steps = 0;
    for (int crates = 1; crates <= 1000; ++crates) {
        const float now = ramp().stageFor(crates)->speed;
        EXPECT_GE(now, before) << crates;
        steps += now > before ? 1 : 0;
        before = now;
    }
    EXPECT_GE(steps, 3) << "visible steps, not one jump";
    EXPECT_EQ(ramp().stageFor(300), ramp().stageFor(100000)) << "the cap is reached by 300 crates";

    const RampStage& faster = *ramp().stageFor(30);
    countedSoFar(30);
    EXPECT_FLOAT_EQ(speed(), faster.speed);
    EXPECT_EQ(ramp().saying(), faster.announce);
    EXPECT_TRUE(game->rt().find("Canvas/HUD/RampBanner")->isVisible());
    countedSoFar(5000);
    EXPECT_FLOAT_EQ(speed(), ramp().stageFor(300)->speed);
}

TEST_F(SwingRampTest, EachStepIsSaidOnceAndAGustBlowsTheLimitsAndTheSpawnPointTogether)
{
    start();
    const float calmMax = manager().max_X;
    const float calmMin = manager().min_X;
    const float calmSpawn = game->rt().find("Container")->position().x;
    int windFrom = 0;
    while (ramp().stageFor(windFrom)->wind == 0.0f)
        ++windFrom;
    countedSoFar(windFrom);
    EXPECT_EQ(ramp().saying(), "Wind!");
    ASSERT_EQ(ramp().gusts().size(), 1u);
    const float gust = ramp().wind();
    EXPECT_LE(std::fabs(gust), ramp().stageFor(windFrom)->wind);
    EXPECT_FLOAT_EQ(manager().max_X, calmMax + gust);
    EXPECT_FLOAT_EQ(manager().min_X, calmMin + gust);
    EXPECT_FLOAT_EQ(game->rt().find("Container")->position().x, calmSpawn + gust);
    EXPECT_TRUE(game->rt().find("Canvas/HUD/WindPole/Streamer")->isVisible());
    EXPECT_TRUE(game->rt().find("Main Camera/WindClouds")->isVisible());

    // A step without words of its own says nothing new; every crate brings a gust.
    game->frames(200);  // "Wind!" goes
    EXPECT_FALSE(game->rt().find("Canvas/HUD/RampBanner")->isVisible());
    countedSoFar(windFrom + 1);
    EXPECT_EQ(ramp().saying(), "");
    EXPECT_EQ(ramp().gusts().size(), 2u);
}

TEST_F(SwingRampTest, NothingChangesWhileACrateIsFalling)
{
    start();
    game->frames(60);
    game->tap();  // the held crate drops
    game->frames(2);
    ASSERT_TRUE(StackSurvey::of(game->rt()).anyOnItsWay);
    const float before = speed();
    countedSoFar(1000);
    for (int frame = 0; frame < 600 && StackSurvey::of(game->rt()).anyOnItsWay; ++frame) {
        EXPECT_FLOAT_EQ(speed(), before);
        EXPECT_EQ(ramp().gusts().size(), 0u);
        game->frames(1);
    }
    ASSERT_FALSE(StackSurvey::of(game->rt()).anyOnItsWay) << "the crate has landed";
    game->frames(1);
    EXPECT_FLOAT_EQ(speed(), ramp().stageFor(1000)->speed);
    EXPECT_EQ(ramp().gusts().size(), 1u);
}

TEST_F(SwingRampTest, TheSameSeedBlowsTheSameWind)
{
    auto windOf = [&](std::uint64_t seed) {
        start(seed);
        for (int crates = 1; crates <= 300; ++crates)
            countedSoFar(crates);
        return ramp().gusts();
    };
    const std::vector<float> first = windOf(3);
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(windOf(3), first);
    EXPECT_NE(windOf(7), first);
}

}  // namespace
}  // namespace cs::test
