#pragma once

#include <string>
#include <vector>

#include "platform/base/Canvas.h"

namespace cs {

// Everything the command line can say.
struct Options {
    std::string scene = "Mainmenu";
    std::string dataDir;  // where the save database lives; "" = the player's data folder
    bool headless = false;
    long frames = -1;     // -1: headless runs its default, a window runs until closed
    std::vector<long> tapFrames;
    struct Press {
        long frame = 0;
        std::string object;
    };
    std::vector<Press> presses;
    // Headless keys: "back" (Escape), "pause" (P), "enter", or "focus-lost".
    struct Key {
        long frame = 0;
        std::string key;
    };
    std::vector<Key> keys;
    unsigned long long seed = 1;
    bool seedGiven = false;
    std::string screenshot;
    long screenshotFrame = -1;
    bool report = false;
    bool checkData = false;
    int windowWidth = kCanvasWidth;
    int windowHeight = kCanvasHeight;
    bool fullscreen = false;
    std::string logFile;
    bool verbose = false;
    bool autoplay = false;
    std::string adOutcome;  // "", "finished", "skipped" or "failed"
    bool stampFirstFrame = false;  // start-up benchmarks time the program against this stamp
    std::string record;  // write the run's seed and input to this replay file
    std::string replay;  // play this replay file headless (it says the scene, seed, input and frames)
    std::string watch;   // a replay code to play, or @FILE holding one
    std::string shareCode;  // write the run's replay code to this file at exit
    std::string date;    // YYYY-MM-DD: the daily tower's day ("" = today, UTC)
    // The system asks for reduced motion (a browser's prefers-reduced-motion):
    // the setting's value until the player chooses one. Not a flag.
    bool systemPrefersReducedMotion = false;
};

// Parses argv. Returns 0 to go on, -1 after --help or --version (stop, all
// good), or 2 after a bad flag or value, with one line on stderr.
int parseOptions(int argc, char** argv, Options& out);

}  // namespace cs
