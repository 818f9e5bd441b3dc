#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "level/GameManager.h"
#include "stacking/BoxScript.h"
#include "tower/StackSurvey.h"
#include "tests/scenarios/BotPlay.h"

namespace cs::test {
namespace {

// The least room, over the frames with a given number of crates counted,
// between what the player must see and the edges of the view.
struct Framing {
    float stackAboveBottom = std::numeric_limits<float>::max();  // the tower's top (the ground's at first)
    float stackBelowTop = std::numeric_limits<float>::max();
    float heldBelowTop = std::numeric_limits<float>::max();      // the swinging crate's top edge
    int frames = 0;
};

// The endless level as the bot plays it, from the ground to past a hundred
// crates. Whatever the camera does (zoom steps, then climbing with the
// tower), the player sees where the next crate has to go and the crate
// they are about to drop, in every frame.
TEST(EndlessFraming, TheTowerTopAndTheHeldCrateStayInViewAtEveryFrameAtEveryHeight)
{
    ShippedGame game("Endless");
    Runtime& rt = game.rt();
    const GameObject& cameraObject = *rt.find("Main Camera");
    const Camera& camera = *cameraObject.get<Camera>();
    std::map<int, Framing> byCounted;
    playWithBot(game, 60L * 60 * 10, [&] {
        const int counted = GameManager::instan->surv;
        const StackSurvey crates = StackSurvey::of(rt);
        const float bottom = cameraObject.position().y - camera.size;
        const float top = cameraObject.position().y + camera.size;
        const float stackTop = crates.topEdge(rt, std::numeric_limits<float>::quiet_NaN());
        Framing& f = byCounted[counted];
        f.stackAboveBottom = std::min(f.stackAboveBottom, stackTop - bottom);
        f.stackBelowTop = std::min(f.stackBelowTop, top - stackTop);
        if (crates.held != nullptr)
            f.heldBelowTop = std::min(f.heldBelowTop, top - (crates.held->position().y + 0.5f));
        ++f.frames;
        return counted >= 100 || GameManager::gameover;
    });
    ASSERT_FALSE(GameManager::gameover) << "the bot lost the tower at " << GameManager::instan->surv;
    ASSERT_EQ(GameManager::instan->surv, 100);

    for (int counted : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 99, 100}) {
        SCOPED_TRACE("crates counted: " + std::to_string(counted));
        ASSERT_EQ(byCounted.count(counted), 1u);
        const Framing& f = byCounted[counted];
        EXPECT_GE(f.stackAboveBottom, 1.0f) << "the top crate, or the ground, whole above the bottom edge";
        EXPECT_GT(f.stackBelowTop, 2.0f) << "and well below the top edge";
        EXPECT_GT(f.heldBelowTop, 0.5f) << "the held crate inside the view";
    }
}

}  // namespace
}  // namespace cs::test
