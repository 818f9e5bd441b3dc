// The faint line where a level's finished tower will reach: the view puts it
// at the HUD's height in some levels (Level4 starts with it across the goal
// pill's "X 11"); it is drawn only below the HUD, and it is drawn once the
// view has widened enough to bring it down.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/CanvasPoint.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// The bottom edge of the HUD's lowest part: the goal pill or the pause button.
float hudBottom(Runtime& rt)
{
    const GameObject* pill = rt.find("Canvas/HUD/GoalPill");
    const GameObject* pause = rt.find("Canvas/HUD/Pause");
    EXPECT_NE(pill, nullptr);
    EXPECT_NE(pause, nullptr);
    if (pill == nullptr || pause == nullptr)
        return 0.0f;
    return std::max(pill->position().y + pill->get<Image>()->size.y / 2,
                    pause->position().y + pause->get<Button>()->size.y / 2);
}

TEST(FinishLine, IsNeverDrawnAcrossTheHudAndShowsOnceTheViewBringsItDown)
{
    for (int level = 1; level <= 10; ++level) {
        const std::string scene = "Level" + std::to_string(level);
        SCOPED_TRACE(scene);
        ShippedGame game(scene);
        const float bottom = hudBottom(game.rt());
        const GameObject* line = game.rt().find("FinishLine");
        ASSERT_NE(line, nullptr);
        long framesShown = 0;
        long framesAcrossHud = 0;
        playWithBot(game, 60L * 120, [&] {
            // Asked before each frame: the scene is first drawn after frame 1.
            if (game.rt().frameCount() == 0 || !line->get<Sprite>()->isActiveAndEnabled())
                return false;
            ++framesShown;
            if (canvasPointOf(game.rt(), line->position()).y < bottom)
                ++framesAcrossHud;
            return false;
        });
        EXPECT_EQ(framesAcrossHud, 0) << "frames the line ran through the HUD";
        EXPECT_GT(framesShown, 0) << "the line never showed";
    }
}

}  // namespace
}  // namespace cs::test
