#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

Options runOptions(const std::string& scene, bool headless)
{
    Options o;
    o.scene = scene;
    o.headless = headless;
    o.dataDir = test::ShippedGame::freshDataDir();
    return o;
}

// Drives the game the way a browser's loop does: one frame() per callback
// until it says the run is over. Returns the number of frames run.
long framesUntilOver(Game& game, long atMost)
{
    long frames = 0;
    while (frames < atMost) {
        ++frames;
        if (!game.frame())
            break;
    }
    return frames;
}

class GameFrame : public ::testing::Test {
protected:
    void SetUp() override { resetGameRunWideValues(); }
    void TearDown() override { resetGameRunWideValues(); }
};

// The bot's headless run ends by itself once it has watched the level end.
TEST_F(GameFrame, HeadlessBotRunEndsWhenTheBotHasWatchedTheEnd)
{
    Options o = runOptions("Level1", true);
    o.autoplay = true;
    Game game(o);
    ASSERT_EQ(game.setUp(), "");
    ASSERT_EQ(game.start(), 0);
    game.runtime().log().setEcho(false);
    const long frames = framesUntilOver(game, 100000);
    EXPECT_LT(frames, 100000) << "the run never ended";
    EXPECT_EQ(game.runtime().frameCount(), frames);
    EXPECT_NE(game.report().find("\"result\":\"complete\""), std::string::npos) << game.report();
    EXPECT_EQ(game.finish(), 0);
}

// A --press that names no button of the scene is a bad value: the run stops
// at that frame and exits 2, saying what was named and where. A button that
// exists but is hidden at that frame only gets a warning, and the run goes on.
TEST_F(GameFrame, APressOfNoButtonStopsTheRunWithExitTwo)
{
    struct Case {
        const char* object;
        long framesRun;
        int exitCode;
    };
    for (const Case c : {Case{"Canvas/NoSuchButton", 20, 2}, Case{"Canvas/HUD/Coins", 20, 2},
                         Case{"Canvas/GameOver/Next", 60, 0}}) {
        SCOPED_TRACE(c.object);
        resetGameRunWideValues();
        Options o = runOptions("Level1", true);
        o.frames = 60;
        o.presses = {{20, c.object}};
        Game game(o);
        ASSERT_EQ(game.setUp(), "");
        ASSERT_EQ(game.start(), 0);
        game.runtime().log().setEcho(false);
        EXPECT_EQ(framesUntilOver(game, 1000), c.framesRun);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(game.finish(), c.exitCode);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.exitCode == 2) {
            EXPECT_NE(said.find(std::string("--press: no button '") + c.object + "' in scene \"Level1\" at frame 20"),
                      std::string::npos) << said;
        }
    }
}

// --frames is the last frame in both modes, and a screenshot of a given
// frame is taken there, through the window or off screen.
TEST_F(GameFrame, FrameLimitAndScreenshotHoldInBothModes)
{
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        Options o = runOptions("Mainmenu", headless);
        o.frames = 5;
        o.screenshot = (fs::path(o.dataDir) / "shot.png").string();
        o.screenshotFrame = 3;
        Game game(o);
        ASSERT_EQ(game.setUp(), "");
        ASSERT_EQ(game.start(), 0);
        EXPECT_EQ(framesUntilOver(game, 100), 5);
        EXPECT_EQ(game.runtime().frameCount(), 5);
        EXPECT_EQ(game.finish(), 0);
        EXPECT_TRUE(fs::is_regular_file(o.screenshot));
        resetGameRunWideValues();
    }
}

}  // namespace
}  // namespace cs
