#include <gtest/gtest.h>

#include <cstdint>

#include "app/Autoplay.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "stacking/BoxScript.h"
#include "stacking/CrateStack.h"
#include "tower/StackSurvey.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Everything a frame looks at that could grow with the tower: behaviours and
// objects of the hook lists, walks of the scene, bodies of the physics
// world's own passes, crates of the stack's surveys.
std::uint64_t visitsSoFar(Runtime& rt)
{
    return rt.objectsVisited() + rt.physics().world().bodiesVisited() + CrateStack::live().visits();
}

int counted() { return GameManager::instan ? GameManager::instan->surv : 0; }

struct Window {
    double visitsPerFrame = 0.0;
    int frames = 0;
};

// The bot plays on until the tower holds `from` crates, then the visits of
// the frames in which it stacks ten more are averaged.
Window visitsWhileStacking(ShippedGame& game, Autoplay& bot, int from)
{
    Runtime& rt = game.rt();
    while (counted() < from && GameManager::runIsOn())
        rt.frame(ShippedGame::kFrame, bot.wantsTap() ? tap() : InputSnapshot{});
    const std::uint64_t before = visitsSoFar(rt);
    Window w;
    while (counted() < from + 10 && GameManager::runIsOn()) {
        rt.frame(ShippedGame::kFrame, bot.wantsTap() ? tap() : InputSnapshot{});
        ++w.frames;
    }
    w.visitsPerFrame = static_cast<double>(visitsSoFar(rt) - before) / w.frames;
    return w;
}

// A tower of 600 settled crates costs a frame what a tower of 50 costs: the
// settled crates are out of the update hooks, the stack's top is tracked, and
// physics looks only at the loose top. Any walk over every crate (a survey of
// the scene, a hook-list rebuild, a pass over every body) makes the frames of
// the taller tower look at about twelve times as much.
TEST(FlatFrame, ObjectsVisitedPerFrameDoNotGrowFromFiftyToSixHundredCrates)
{
    ShippedGame game("Endless");
    Autoplay bot(game.rt());
    const Window low = visitsWhileStacking(game, bot, 50);
    const Window high = visitsWhileStacking(game, bot, 600);
    ASSERT_TRUE(GameManager::runIsOn()) << "the bot's tower fell at " << counted() << " crates";
    ASSERT_GT(low.frames, 0);
    ASSERT_GT(high.frames, 0);
    EXPECT_LT(high.visitsPerFrame, 1.25 * low.visitsPerFrame)
        << "per frame: " << low.visitsPerFrame << " at 50 crates, " << high.visitsPerFrame << " at 600";
    EXPECT_GT(low.visitsPerFrame, 0.0) << "the counts count something";
}

// What the survey used to find by walking every object of the scene.
StackSurvey surveyByWalk(Runtime& rt)
{
    StackSurvey out;
    rt.forEachLive([&](GameObject& o) {
        auto* crate = o.get<BoxScript>();
        if (crate == nullptr || !o.isVisible() || o.tag() != "Box")
            return;
        if (crate->isHeld()) {
            out.held = &o;
            return;
        }
        if (!(crate->ignoresContacts() && crate->ignoresTriggers() && !crate->isLost())) {
            out.anyOnItsWay = true;
            return;
        }
        if (out.top == nullptr || o.position().y > out.top->position().y)
            out.top = &o;
    });
    return out;
}

// The tracked top is the walk's top at every frame, also while a leaning
// tower sheds crates and topples: a bot that misses by up to 0.45 of a crate
// builds towers that fall, in a few runs of the level.
TEST(FlatFrame, TheTrackedStackIsWhatAWalkOverTheSceneFindsAtEveryFrame)
{
    ShippedGame game("Endless");
    Runtime& rt = game.rt();
    int framesCompared = 0;
    int topChangesWithoutANewCrate = 0;
    for (std::uint32_t run = 1; run <= 3; ++run) {
        Autoplay bot(rt);
        bot.setAimError(0.45f, run);
        const GameObject* lastTop = nullptr;
        int lastCount = 0;
        for (int frame = 0; frame < 20000 && !bot.doneWatching(); ++frame) {
            const StackSurvey walked = surveyByWalk(rt);
            const StackSurvey tracked = StackSurvey::of(rt);
            ASSERT_EQ(tracked.held, walked.held) << "run " << run << ", frame " << frame;
            ASSERT_EQ(tracked.anyOnItsWay, walked.anyOnItsWay) << "run " << run << ", frame " << frame;
            ASSERT_EQ(tracked.top, walked.top) << "run " << run << ", frame " << frame;
            ++framesCompared;
            if (tracked.top != lastTop && counted() == lastCount && lastTop != nullptr)
                ++topChangesWithoutANewCrate;
            lastTop = tracked.top;
            lastCount = counted();
            rt.frame(ShippedGame::kFrame, bot.wantsTap() ? tap() : InputSnapshot{});
        }
        EXPECT_FALSE(GameManager::runIsOn()) << "run " << run << ": the leaning tower should have fallen";
        GameManager::instan->RestartLevel();
        rt.frame(ShippedGame::kFrame, {});
    }
    EXPECT_GT(framesCompared, 1000);
    EXPECT_GT(topChangesWithoutANewCrate, 0) << "some top fell, so the tracking was put to the test";
}

}  // namespace
}  // namespace cs::test
