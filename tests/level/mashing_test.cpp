// Taps at a steady beat, whatever the crate is doing, must not win: each crate
// appears at a swing limit, away from the stack, so an untimed tap drops it
// beside the ground.

#include <gtest/gtest.h>

#include <string>

#include "level/GameManager.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

TEST(Mashing, TapsEveryFewFramesFailFromLevel3OnAndInEndlessBeforeTenCrates)
{
    const char* scenes[] = {"Level3", "Level4", "Level5", "Level6", "Level7",
                            "Level8", "Level9", "Level10", "Endless"};
    for (const char* scene : scenes) {
        for (int every : {3, 6, 10}) {
            SCOPED_TRACE(std::string(scene) + ", a tap every " + std::to_string(every) + " frames");
            ShippedGame game(scene);
            for (int frame = 2; frame <= 3300 && GameManager::runIsOn(); ++frame)
                game.rt().frame(ShippedGame::kFrame, frame % every == 2 % every ? tap() : InputSnapshot{});
            EXPECT_TRUE(GameManager::gameover);
            EXPECT_FALSE(GameManager::LevelCompleted);
            EXPECT_LT(GameManager::instan->surv, 10);
        }
    }
}

}  // namespace
}  // namespace cs::test
