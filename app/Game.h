#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/Runtime.h"

namespace cs {

class AdNetwork;
class FolderLock;
class SceneCatalog;

// One run of the program: sets up the runtime from the options, loads the
// run-wide templates and the first scene, and runs the frame loop headless or
// in a window.
class Game {
public:
    explicit Game(Options options);
    ~Game();

    // Everything up to the first frame; "" or what stopped it.
    std::string setUp();
    // The whole run; returns the exit code.
    int run();

    Runtime& runtime() { return runtime_; }
    // Headless: the input of one frame from --tap-at and --press.
    InputSnapshot scriptedInput(long frame);
    // One JSON line about the run.
    std::string report();

private:
    int runHeadless();
    int runWindow();
    // Whether --screenshot wants this frame (once per run).
    bool screenshotDue(long frame, bool lastFrame);
    bool maybeScreenshot(long frame, bool lastFrame);
    // With --stamp-first-frame: the clock reading that start-up benchmarks look for.
    void stampFirstFrame() const;
    std::string openStore();
    // In a window: shows that the data folder is in use until the player quits.
    void showFolderInUse();
    // The report and the check that every write reached the save; the exit code.
    int finish(bool ok);

    Options options_;
    // Held for as long as the store is open (so declared before the runtime).
    std::unique_ptr<FolderLock> folderLock_;
    std::string folderInUse_;  // set when another game holds the data folder
    Runtime runtime_;
    std::unique_ptr<SceneCatalog> catalog_;
    std::string dataDir_;
    std::string assetsDir_;
    bool screenshotTaken_ = false;
    // ads: the local ad network; declared after runtime_ so that it goes first
    std::unique_ptr<AdNetwork> ads_;
};

}  // namespace cs
