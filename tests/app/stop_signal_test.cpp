// A headless run that TERM, INT or HUP asks to stop ends as a closed window
// does: the report and the replay's end are written, and the exit status is
// 128 + the signal.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Game.h"
#include "app/Replay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheHeadlessRunWithItsReportAndTheReplaysEnd)
{
    const int signal = GetParam();
    const fs::path dir = test::ShippedGame::freshDataDir();
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.frames = 100000000;  // far longer than the test waits
    o.report = true;
    o.dataDir = dir.string();
    o.record = (dir / "run.replay").string();
    Game game(o);
    std::thread sender([signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), signal);
    });
    ::testing::internal::CaptureStdout();
    const int code = game.run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    sender.join();
    EXPECT_EQ(code, 128 + signal);
    EXPECT_EQ(out.rfind("{\"scene\":\"Level1\"", 0), 0u) << out;
    Replay replay;
    EXPECT_EQ(Replay::read(o.record, replay), "") << "the replay has its end line";
    EXPECT_NE(out.find("\"frames\":" + std::to_string(replay.frames) + ","), std::string::npos)
        << "the replay ends where the run did: " << replay.frames << " frames; " << out;
}

INSTANTIATE_TEST_SUITE_P(Headless, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& param) { return std::string(param.param == SIGTERM ? "Term" : param.param == SIGINT ? "Int" : "Hup"); });

}  // namespace
}  // namespace cs
