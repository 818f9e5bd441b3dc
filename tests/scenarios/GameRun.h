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

// A replay code played headless, printing its report (as --watch CODE --headless --report).
inline Options watching(const std::string& code)
{
    Options o;
    o.watch = code;
    o.headless = true;
    o.report = true;
    return o;
}

// The game on its menu, headless and on a fresh save, set up and started,
// for a code handed to it as the menu's Watch does.
struct GameOnTheMenu {
    explicit GameOnTheMenu(const std::string& dataDir) : GameOnTheMenu(optionsFor(dataDir)) {}
    // With a script of its own (taps and presses by frame).
    explicit GameOnTheMenu(const Options& o) : game(o)
    {
        resetGameRunWideValues();
        EXPECT_EQ(game.setUp(), "");
        EXPECT_EQ(game.start(), 0);
        game.runtime().log().setEcho(false);
    }
    ~GameOnTheMenu() { resetGameRunWideValues(); }
    static Options optionsFor(const std::string& dataDir)
    {
        Options o;
        o.headless = true;
        o.dataDir = dataDir;
        o.frames = 100000;
        return o;
    }
    Game game;
};

}  // namespace cs::test
