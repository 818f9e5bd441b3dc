#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// A headless run of the real game prints one JSON line about the run.
TEST(Report, AHeadlessRunSaysWhatHappenedInOneLine)
{
    resetGameRunWideValues();
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.frames = 400;
    o.tapFrames = {40, 160, 280};  // three crates dropped over the middle of the ground
    o.report = true;
    o.dataDir = test::ShippedGame::freshDataDir();
    Game game(o);
    ::testing::internal::CaptureStdout();
    const int code = game.run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    resetGameRunWideValues();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out,
              "{\"scene\":\"Level1\",\"frames\":400,\"result\":\"running\",\"counted\":3,\"coins\":9,"
              "\"total_coins\":9,\"saved\":true,\"crates\":4,\"landed\":3}\n");
}

}  // namespace
}  // namespace cs
