// Pausing a level and the keys of a level, on the shipped Level1, headless:
// the pause button, P, the window going out of sight and Escape; what a pause
// holds still; the pause screen's buttons; Enter and Escape on the end panels.

#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "stacking/BoxScript.h"
#include "tests/scenarios/Keys.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Runs Level1 for 30 frames until a crate hangs on the hook, then sends keys, taps and button
// presses and checks what they did to the pause, the panels, the crate and the active scene. The
// helpers look objects up afresh at each call, so they still work after a restart or a scene
// change. End panels are reached by calling GameManager directly, not by playing. The last suite
// repeats the basic pause on each listed level with a game of its own.
class PauseTest : public ::testing::Test {
protected:
    PauseTest() { game.frames(30); }

    Runtime& rt() { return game.rt(); }
    bool visible(const std::string& path)
    {
        const GameObject* o = game.rt().find(path);
        return o != nullptr && o->isVisible();
    }
    BoxScript* heldCrate()
    {
        // Stays null when no crate hangs, so callers assert before using it.
        BoxScript* held = nullptr;
        rt().forEachLive([&](GameObject& o) {
            if (auto* box = o.get<BoxScript>(); box && box->isHeld())
                held = box;
        });
        return held;
    }
    int crates()
    {
        int n = 0;
        // Counts hanging and dropped crates alike, so a crate that appears after a drop raises the
        // number.
        rt().forEachLive([&](GameObject& o) { n += o.get<BoxScript>() ? 1 : 0; });
        return n;
    }
    // The cast is not checked at run time: it holds only while the game under test runs with
    // SilentAudio.
    SilentAudio& audio() { return static_cast<SilentAudio&>(rt().audio()); }
    void frame(const InputSnapshot& in) { rt().frame(ShippedGame::kFrame, in); }

    ShippedGame game{"Level1"};
};

TEST_F(PauseTest, ThePauseButtonPausesWithoutDroppingTheCrate)
{
    BoxScript* crate = heldCrate();
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(visible("Canvas/HUD/Pause"));
    EXPECT_FALSE(visible("Canvas/Pause"));
    ASSERT_TRUE(game.press("Canvas/HUD/Pause"));
    EXPECT_TRUE(rt().paused());
    EXPECT_TRUE(visible("Canvas/Pause"));
    EXPECT_FALSE(visible("Canvas/HUD/Pause")) << "no pause button on the pause screen";
    EXPECT_TRUE(crate->isHeld()) << "the tap on the pause button is the button's";
    EXPECT_TRUE(audio().paused());
}

TEST_F(PauseTest, APauseHoldsTheSwingGameTimeAndTheCrateOnItsHook)
{
    ASSERT_TRUE(game.press("Canvas/HUD/Pause"));
    BoxScript* crate = heldCrate();
    ASSERT_NE(crate, nullptr);
    // Position and time are copied here, after the pause began. They are compared exactly later,
    // with no tolerance, because a paused level must not move at all.
    const Vec3 at = crate->owner()->position();
    const double time = rt().gameTime();
    // Taps anywhere, on the dimmed field and without a position (Space), drop nothing.
    frame(tapAt({270.0f, 900.0f}));
    frame(tap());
    game.frames(120);
    EXPECT_TRUE(crate->isHeld());
    EXPECT_EQ(crate->owner()->position().x, at.x) << "the swing stands still";
    EXPECT_EQ(rt().gameTime(), time);
    EXPECT_EQ(crates(), 1);

    ASSERT_TRUE(game.press("Canvas/Pause/Resume"));
    EXPECT_FALSE(rt().paused());
    EXPECT_FALSE(audio().paused());
    EXPECT_FALSE(visible("Canvas/Pause"));
    EXPECT_TRUE(visible("Canvas/HUD/Pause"));
    // The swing needs some frames to leave the spot where it stood.
    game.frames(10);
    EXPECT_NE(crate->owner()->position().x, at.x) << "swinging again";
    EXPECT_TRUE(crate->isHeld()) << "the tap on Resume dropped nothing either";
}

struct KeyCase {
    const char* name;
    // A pointer to the input's field, so one test body can press any of the keys.
    bool InputSnapshot::*key;
    bool secondPressResumes;
};

// PauseTest is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PauseKeys : public PauseTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PauseKeys, PauseAndWhatTheSameKeyDoesNext)
{
    frame(key(GetParam().key));
    EXPECT_TRUE(rt().paused());
    EXPECT_TRUE(visible("Canvas/Pause"));
    frame(key(GetParam().key));
    // For P and Escape the flag is true, so the second press must leave the game running. For
    // FocusLost it is false: losing sight twice must not resume a paused game.
    EXPECT_EQ(rt().paused(), !GetParam().secondPressResumes);
    EXPECT_EQ(visible("Canvas/Pause"), !GetParam().secondPressResumes);
}

INSTANTIATE_TEST_SUITE_P(Level, PauseKeys,
                         ::testing::Values(KeyCase{"P", &InputSnapshot::pauseKey, true},
                                           KeyCase{"Escape", &InputSnapshot::back, true},
                                           KeyCase{"FocusLost", &InputSnapshot::focusLost, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PauseTest, EscapeClosesTheSettingsPanelBeforeItResumes)
{
    // Three presses of Escape, one step each: the first pauses, the second closes the settings,
    // the third resumes.
    frame(key(&InputSnapshot::back));
    ASSERT_TRUE(game.press("Canvas/Pause/SettingsButton"));
    EXPECT_TRUE(visible("Canvas/Settings"));
    frame(key(&InputSnapshot::back));
    EXPECT_FALSE(visible("Canvas/Settings"));
    EXPECT_TRUE(rt().paused());
    frame(key(&InputSnapshot::back));
    EXPECT_FALSE(rt().paused());
}

TEST_F(PauseTest, RestartAndMainMenuLeaveThePauseBehind)
{
    ASSERT_TRUE(game.press("Canvas/HUD/Pause"));
    ASSERT_TRUE(game.press("Canvas/Pause/Restart"));
    EXPECT_EQ(rt().activeSceneName(), "Level1");
    EXPECT_FALSE(rt().paused());
    game.frames(2);
    EXPECT_FALSE(visible("Canvas/Pause"));
    // The restarted level must have a crate of its own on the hook; pointers from before the
    // restart are no use here.
    ASSERT_NE(heldCrate(), nullptr);

    frame(key(&InputSnapshot::pauseKey));
    ASSERT_TRUE(game.press("Canvas/Pause/Menu"));
    EXPECT_EQ(rt().activeSceneName(), "Mainmenu");
    EXPECT_FALSE(rt().paused());
    // Looks at the clock as well as the flag, since a pause carried over from the level would hold
    // the menu's time still.
    const double time = rt().gameTime();
    game.frames(5);
    EXPECT_GT(rt().gameTime(), time) << "the menu's time runs";
}

TEST_F(PauseTest, NothingPausesOnceTheRunHasEnded)
{
    GameManager::instan->GameOver();
    game.frames(1);
    EXPECT_FALSE(visible("Canvas/HUD/Pause"));
    frame(key(&InputSnapshot::pauseKey));
    frame(key(&InputSnapshot::focusLost));
    EXPECT_FALSE(rt().paused());
}

TEST_F(PauseTest, EnterPressesTheGameOverPanelsFirstButtonAndSpaceDropsNothing)
{
    GameManager::instan->GameOver();
    game.waitForCrashPanel();
    game.frames(1);
    // Counted once the panel is up, so only what Space does can change it. The 60 frames after the
    // tap give a late crate time to appear.
    const int before = crates();
    frame(tap());
    game.frames(60);
    EXPECT_EQ(crates(), before) << "Space on an end panel";
    frame(key(&InputSnapshot::confirm));
    EXPECT_EQ(rt().activeSceneName(), "Level1");
    // A static value, so loading the level again does not clear it by itself; something has to
    // reset it for the new run.
    EXPECT_FALSE(GameManager::gameover) << "Try again reloaded the level";
    EXPECT_FALSE(visible("Canvas/GameOver"));
}

TEST_F(PauseTest, EnterOnTheLevelCompletePanelGoesOn)
{
    GameManager::instan->LevelComplete();
    game.frames(1);
    frame(key(&InputSnapshot::confirm));
    EXPECT_EQ(rt().activeSceneName(), "Level2");
}

TEST_F(PauseTest, EscapeOnAnEndPanelGoesBackToTheMenu)
{
    GameManager::instan->GameOver();
    // No wait for the crash panel here: Escape must work one frame after the run has ended.
    game.frames(1);
    frame(key(&InputSnapshot::back));
    EXPECT_EQ(rt().activeSceneName(), "Mainmenu");
}

TEST_F(PauseTest, EnterDuringPlayDoesNothing)
{
    frame(key(&InputSnapshot::confirm));
    game.frames(1);
    EXPECT_EQ(rt().activeSceneName(), "Level1");
    EXPECT_FALSE(rt().paused());
    EXPECT_EQ(crates(), 1);
}

// Every level of the game has the pause button and pauses from it.
class EveryLevelPauses : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryLevelPauses, FromItsPauseButton)
{
    // Builds its own game because the scene is the parameter, while PauseTest is fixed to Level1.
    ShippedGame game(GetParam());
    game.frames(30);
    ASSERT_TRUE(game.press("Canvas/HUD/Pause")) << GetParam();
    EXPECT_TRUE(game.rt().paused());
    EXPECT_TRUE(game.rt().find("Canvas/Pause")->isVisible());
}

// The list is kept by hand, so a new level is tested only once it is added here. The tests are
// numbered, not named, which is why the assertion above prints the scene.
INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevelPauses,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10", "Bonus", "Endless"));

}  // namespace
}  // namespace cs::test
