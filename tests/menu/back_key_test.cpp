// Escape goes one step back on the menus: the main menu's panels close, then
// "Quit?" asks; the shop goes back to the menu. Only Yes (or the window's
// close button) ends the program.

#include <gtest/gtest.h>

#include <iostream>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "tests/scenarios/Keys.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Feeds the shipped menu scenes a frame of back input or a button press by path, then reads panel
// visibility, the active scene and the quit request from the runtime. Each MainMenuBack test owns
// its game, already two frames old, so back presses count from a closed menu. The last test goes
// through Game::run with scripted keys and presses instead, and reads the printed report.
class MainMenuBack : public ::testing::Test {
protected:
    MainMenuBack() { game.frames(2); }
    bool visible(const std::string& path)
    {
        // An object that is not found counts as not visible, so false does not tell a hidden panel
        // from an absent one.
        const GameObject* o = game.rt().find(path);
        return o != nullptr && o->isVisible();
    }
    void back() { game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::back)); }

    ShippedGame game{"Mainmenu"};
};

TEST_F(MainMenuBack, EscapeAsksAndEscapeAgainIsNo)
{
    EXPECT_FALSE(visible("Canvas/Quit"));
    back();
    EXPECT_TRUE(visible("Canvas/Quit"));
    EXPECT_FALSE(game.rt().quitRequested());
    back();
    EXPECT_FALSE(visible("Canvas/Quit"));
    EXPECT_FALSE(game.rt().quitRequested());
    EXPECT_EQ(game.rt().activeSceneName(), "Mainmenu");
}

TEST_F(MainMenuBack, NoStaysAndYesQuits)
{
    back();
    ASSERT_TRUE(game.press("Canvas/Quit/No"));
    EXPECT_FALSE(visible("Canvas/Quit"));
    EXPECT_FALSE(game.rt().quitRequested());
    back();
    ASSERT_TRUE(game.press("Canvas/Quit/Yes"));
    EXPECT_TRUE(game.rt().quitRequested());
}

TEST_F(MainMenuBack, APanelOverTheMenuClosesFirst)
{
    for (const char* opener : {"Canvas/SettingsButton", "Canvas/LevelsButton"}) {
        ASSERT_TRUE(game.press(opener)) << opener;
        back();
        EXPECT_FALSE(visible("Canvas/Settings")) << opener;
        EXPECT_FALSE(visible("Canvas/Levels")) << opener;
        EXPECT_FALSE(visible("Canvas/Quit")) << "one step at a time, after " << opener;
    }
}

TEST_F(MainMenuBack, ThePanelTakesTapsAwayFromTheMenuBeneath)
{
    back();
    // The Play button lies under the dimmed field, beside the question's buttons.
    const Vec3 play = game.rt().find("Canvas/Play")->position();
    game.rt().frame(ShippedGame::kFrame, tapAt({play.x, play.y}));
    // One more frame, so that a scene change asked for by the tap would show.
    game.frames(1);
    EXPECT_EQ(game.rt().activeSceneName(), "Mainmenu");
}

TEST(ShopBack, EscapeGoesBackToTheMenu)
{
    ShippedGame game("Shop");
    game.frames(2);
    game.rt().frame(ShippedGame::kFrame, key(&InputSnapshot::back));
    EXPECT_EQ(game.rt().activeSceneName(), "Mainmenu");
}

TEST(QuitFromTheMenu, EndsAHeadlessRunAtThatFrame)
{
    // Reset before and after the run: no earlier test's values get in, and none of this run's
    // reach the next.
    resetGameRunWideValues();
    Options o;
    o.headless = true;
    o.report = true;
    o.frames = 600;
    o.dataDir = ShippedGame::freshDataDir();
    o.keys = {{20, "back"}};
    o.presses = {{30, "Canvas/Quit/Yes"}};
    Game game(o);
    ::testing::internal::CaptureStdout();
    const int code = game.run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    resetGameRunWideValues();
    EXPECT_EQ(code, 0);
    // The comma ends the number, so 300 frames would not match; the limit of 600 was not what
    // stopped the run.
    EXPECT_NE(out.find("\"frames\":30,"), std::string::npos) << out;
}

}  // namespace
}  // namespace cs::test
