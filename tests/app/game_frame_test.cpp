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
