// Gamepads through SDL's game controller API, headless, with SDL's virtual
// joystick as the pad: plugged in while the game runs, its buttons pressed
// as a player would, and unplugged.

#include <gtest/gtest.h>

#include <SDL.h>

#include "level/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlGamepads.h"
#include "stacking/BoxScript.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

class GamepadTest : public ::testing::Test {
protected:
    GamepadTest()
    {
        // A pad of the standard layout: its buttons and axes in SDL's order.
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(device_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(device_);
        EXPECT_NE(pad_, nullptr) << SDL_GetError();
        frame();  // SDL says the pad is there
    }
    ~GamepadTest() override
    {
        if (pad_ != nullptr)
            SDL_JoystickClose(pad_);
        if (device_ >= 0 && SDL_JoystickIsVirtual(device_))
            SDL_JoystickDetachVirtual(device_);
    }

    // One frame of the game with what the pad did since the last one.
    void frame()
    {
        InputSnapshot in;
        pads.poll(in);
        game.rt().frame(ShippedGame::kFrame, in);
    }
    // Down in one frame, up in the next, as a quick press.
    void press(SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED);
        frame();
        SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
        frame();
    }
    void unplug()
    {
        SDL_JoystickClose(pad_);
        pad_ = nullptr;
        SDL_JoystickDetachVirtual(device_);
        device_ = -1;
        frame();
    }
    bool crateHeld()
    {
        bool held = false;
        game.rt().forEachLive([&](GameObject& o) {
            if (auto* box = o.get<BoxScript>(); box && box->isHeld())
                held = true;
        });
        return held;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    ShippedGame game{"Level1"};
    SdlGamepads pads{game.rt().log()};
    int device_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadTest, ADropsTheCrateStartPausesAndTheDPadAndAWalkToTheMenuAndPlay)
{
    EXPECT_EQ(pads.count(), 1u) << "the pad was opened as it came";
    frames(30);
    ASSERT_TRUE(crateHeld());
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(crateHeld()) << "A dropped the crate";
    frames(60);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(game.rt().paused()) << "Start paused";
    // Resume, Restart, Settings, Main menu: the ring is on Resume (the pad
    // is in use), and up from the first goes round to the last.
    EXPECT_EQ(game.rt().focus().ringOn(), game.rt().find("Canvas/Pause/Resume")->get<Button>());
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.rt().activeSceneName(), "Mainmenu");
    frames(2);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(game.rt().activeSceneName(), "Level1") << "A pressed Play, the menu's first button";
}

TEST_F(GamepadTest, BGoesBackAndUnpluggingThePadPausesALevel)
{
    frames(30);
    press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(game.rt().paused()) << "one step back from play is the pause screen";
    press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_FALSE(game.rt().paused());
    unplug();
    EXPECT_TRUE(game.rt().paused()) << "a pad that went away pauses the run";
    EXPECT_EQ(pads.count(), 0u);
}

TEST(GamepadInAWindow, ThePadsButtonsReachTheGameBesideTheWindowsEvents)
{
    // The window's poll empties SDL's queue: the pads must have been read first.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log log;
    log.setEcho(false);
    SdlBackend window("/nonexistent-assets", log);
    std::string error;
    ASSERT_TRUE(window.open(540, 960, false, error)) << error;
    Runtime shown;
    shown.log().setEcho(false);
    window.present(shown);  // the pads are looked for once a first frame is on screen
    // SDL keeps a pad's buttons from a window without the keyboard focus,
    // which an offscreen window never has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    window.poll();  // plugged in
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    const InputSnapshot both = window.poll();
    EXPECT_TRUE(both.pauseKey) << "Start";
    EXPECT_TRUE(both.confirm) << "Enter";
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    EXPECT_TRUE(window.poll().padUnplugged);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
}  // namespace cs::test
