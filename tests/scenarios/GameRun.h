#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "level/GameManager.h"

namespace cs::test {

// What one whole run of the game printed, and its exit code.
struct GameOutcome {
    int code = 0;
    std::string out;
    std::string err;
};

// Runs the game as `main` would, from fresh run-wide values to fresh ones
// again, with its standard output and error captured.
inline GameOutcome runGame(const Options& o)
{
    resetGameRunWideValues();
    Game game(o);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    GameOutcome r;
    r.code = game.run();
    r.out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    resetGameRunWideValues();
    return r;
}

}  // namespace cs::test
