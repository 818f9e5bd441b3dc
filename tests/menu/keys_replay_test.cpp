// A recorded run that pauses, resumes and quits with keys plays back the same:
// the keys are part of the recorded input.

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "app/Replay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

std::string runForReport(const Options& o, int& code)
{
    resetGameRunWideValues();
    Game game(o);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    code = game.run();
    std::string out = ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    resetGameRunWideValues();
    return out;
}

TEST(KeysInAReplay, PauseResumeAndEscapePlayBackFrameForFrame)
{
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.report = true;
    o.frames = 400;
    o.dataDir = ShippedGame::freshDataDir();
    o.record = o.dataDir + "/keys.replay";
    // A tap, a pause during which taps drop nothing, a resume by Escape, a
    // tap after it, and the window going out of sight at the end.
    o.tapFrames = {40, 120, 130, 200};
    o.keys = {{100, "pause"}, {160, "back"}, {300, "focus-lost"}, {310, "enter"}};
    int code = -1;
    const std::string recorded = runForReport(o, code);
    ASSERT_EQ(code, 0);

    Replay replay;
    ASSERT_EQ(Replay::read(o.record, replay), "");
    EXPECT_TRUE(replay.inputAt(100).pauseKey);
    EXPECT_TRUE(replay.inputAt(160).back);
    EXPECT_TRUE(replay.inputAt(300).focusLost);
    EXPECT_TRUE(replay.inputAt(310).confirm);

    Options again;
    again.replay = o.record;
    again.headless = true;
    again.report = true;
    const std::string replayed = runForReport(again, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(replayed, recorded);
}

}  // namespace
}  // namespace cs::test
