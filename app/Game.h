#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"
#include "app/ReplayWatch.h"
#include "platform/core/Runtime.h"

namespace cs {

struct SceneAssets;

class AdNetwork;
class Autoplay;
class Backend;
class FolderLock;
class ReplayRecorder;
class SceneCatalog;
class StopSignals;

// One run of the program: sets up the runtime from the options, loads the
// run-wide templates and the first scene, and runs frames through a backend,
// headless or in a window. A frame at a time, so a browser's loop can drive it:
//   setUp(), start(), frame() until it returns false, finish().
class Game {
public:
    explicit Game(Options options);
    ~Game();

    // The store, the ad network, the classes, the templates and the scene
    // list; "" or what stopped it.
    std::string setUp();
    // After setUp(): opens the backend (a window unless headless) and loads
    // the first scene. 0, or the exit code after a message on stderr.
    int start();
    // Runs one frame: input, the runtime's frame, the picture, a screenshot
    // when one is due. False once the run is over (the window closed, the
    // last frame of --frames, or headless, the bot has watched its run end).
    bool frame();
    // After the last frame: the report when asked for and the check that
    // every write reached the save; returns the exit code.
    int finish();
    // The whole run; returns the exit code.
    int run();

    Runtime& runtime() { return runtime_; }
    // Headless: the input of one frame from --tap-at and --press.
    InputSnapshot scriptedInput(long frame);
    // One JSON line about the run.
    std::string report();
    // The record of the level run now going (from its scene's first frame
    // to this one), as a replay code would hold it.
    Replay currentRun() const;
    // That record as a replay code, with the report it would end with now;
    // one that opens at that frame of the run when given one.
    std::string runCode(long opensAt = -1);
    // How the last code watched from the window ended against the report it carries.
    using WatchEnd = ReplayWatch::End;
    WatchEnd lastWatchEnd() const { return watch_.lastEnd(); }
    // Whether a watched code is being played unseen up to the fall it opens at.
    bool catchingUp() const { return watch_.catchingUp(); }
    // The line over a watched code now, "" while none is watched.
    std::string watchLine() const { return watch_.stripNow().text; }
    // Headless: the signal (TERM, INT or HUP) that ended the run, 0 if none.
    int stoppedBy() const;

private:
    int checkDataAndReport();
    // The backend the options ask for; null and a message on stderr when it cannot open.
    // A window gets the first scene's pictures and sounds ready as it opens.
    std::unique_ptr<Backend> openBackend(const SceneAssets& firstScene);
    // Whether --screenshot wants this frame (once per run).
    bool screenshotDue(long frame, bool lastFrame);
    // With --stamp-first-frame: the clock reading that start-up benchmarks look for.
    void stampFirstFrame() const;
    std::string openStore();
    // From data/ads.json, with the outcome and the viewer the run asks for.
    void openAdNetwork();
    // The run-wide templates and the scene list; "" or why the first scene cannot start.
    std::string loadScenes();
    // The folder of the save: --data-dir, or the player's own.
    std::string saveFolder();
    // "" unless an output flag names a file the run reads (the save, the replay).
    std::string refuseOutputsOntoInputs();
    // --replay: reads the file and takes the run's scene, seed, length and ads from it.
    std::string loadReplay();
    // --watch: reads the code and takes the run's scene, seed, length and ads from it.
    std::string loadWatch();
    // Where a replay or a code says the run starts: scene, seed, day, frames, ads.
    void takeRunFrom(const Replay& run);
    // --record: opens the file and writes what the run starts from.
    std::string startRecording();
    // As each scene starts: the seed its run starts from (the first scene
    // keeps the command line's), and a fresh record of the run.
    void startRun(const std::string& scene);
    void recordRunFrame(const InputSnapshot& in, float seconds);
    // A window watching a code: one picture of the watch (see ReplayWatch).
    bool watchFrame(const InputSnapshot& window);
    void saveScreenshotIfDue(bool last);
    // A code the player pasted in the window: checked now, played from the
    // next frame on (beginWatch) on a store of its own; "" or why it cannot.
    std::string askToWatch(const std::string& text);
    void beginWatch();
    // A browser page may still be bringing the levels' pictures and the music
    // when the menu shows: the menu plays, any other scene waits for the
    // pictures with a line on the page, and its music starts when it comes.
    void waitForFiles();
    bool sceneMayStart(const std::string& scene);
    void checkFilesArrived();
    // A watch the player started ends: their own store, day and menu come back.
    void endWatch();
    std::string reportWith(long frames);
    // At exit: --share-code, and whether a watched code ended as recorded.
    void writeShareCode(const std::string& code);
    void checkWatchedEnd(const std::string& reportLine);
    // In a window: shows that the data folder is in use until the player quits.
    void showFolderInUse();

    Options options_;
    // Held for as long as the store is open (so declared before the runtime).
    std::unique_ptr<FolderLock> folderLock_;
    std::string folderInUse_;  // set when another game holds the data folder
    bool lockRefused_ = false;  // the data folder's lock cannot be taken: exit 1
    Runtime runtime_;
    std::unique_ptr<SceneCatalog> catalog_;
    std::string dataDir_;
    std::string saveFolder_;
    std::string assetsDir_;
    bool screenshotTaken_ = false;
    // ads: the local ad network; declared after runtime_ so that it goes first
    std::unique_ptr<AdNetwork> ads_;

    // The loop's state between frames. The backend goes before the runtime,
    // whose sound output it made, so the window closes first.
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Autoplay> bot_;
    std::unique_ptr<Replay> replay_;            // --replay: the run being played again
    std::unique_ptr<ReplayRecorder> recorder_;  // --record
    bool filesArriving_ = false;       // see waitForFiles()
    bool levelFilesArriving_ = false;  // ... all but the music
    // A code watched from --watch or the menu; it holds the player's store
    // while a watch is on: declared after the runtime, it goes first.
    ReplayWatch watch_;
    bool nextSeedGiven_ = false;  // the next scene's run starts from replay_'s seed
    Replay run_;                 // the level run now going, for its replay code
    long runStartFrame_ = 0;     // the frame before the run's first
    unsigned long long runSeed_ = 1;
    int scenesStarted_ = 0;
    std::unique_ptr<StopSignals> stopSignals_;  // headless: TERM, INT and HUP end the run cleanly
    long frame_ = 0;       // frames begun, from 1
    long lastFrame_ = -1;  // -1: until the window is closed
    bool ok_ = true;       // false once a screenshot failed
    std::string badPress_;  // why a --press named no button of the scene: the run stops, exit 2
    bool syncedAtExit_ = true;  // false when the save did not reach the disk for good at exit
};

}  // namespace cs
