#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/Replay.h"
#include "app/WatchBanner.h"
#include "platform/core/Runtime.h"

namespace cs {

// Watching a replay code: one given with --watch, or one the player pasted
// on the menu's Watch screen. The code's input plays the run; the window's
// input only stops it or fast-forwards it (a held tap plays several frames to
// each picture). A code that opens at a fall is first caught up to, unseen
// and unheard, and its end shows that fall's look back. The strip over the
// picture says which of these is going on.
//
// The game owns the code being watched (its run is the game's run played
// again) and the frame count; the watch moves that count on by the frames it
// plays beyond one a picture.
class ReplayWatch {
public:
    // How the last code watched ended against the report it carries.
    enum class End { NotYet, AsRecorded, Otherwise };
    // What a picture of the watch came to.
    enum class Step {
        Goes,       // shown; the watch goes on
        Closes,     // shown, and it was the last picture: --watch closes the window
        Left,       // a watch from the menu is over: the game takes the player back
    };

    using RecordFrame = std::function<void(const InputSnapshot& in, float seconds)>;
    using ReportAt = std::function<std::string(long frames)>;
    // `frame` is the game's count of frames begun; `recordFrame` keeps each
    // frame played in the run's record; `reportAt` is the game's report line
    // as it would be after that many frames.
    ReplayWatch(Runtime& runtime, long& frame, RecordFrame recordFrame, ReportAt reportAt);
    ~ReplayWatch();

    // --watch: the code the run plays, and the report it ended with where it
    // was recorded. A window watches it from begin() on; headless, the game
    // plays it straight through as it plays a replay file.
    void watchGiven(const Replay& code, std::string recordedReport);
    // A watch begins: nothing reached yet; a code that opens at a fall is
    // caught up to first.
    void begin();

    // A code the player pasted on the Watch screen: checked now, and waiting
    // until the game hands it back to be watched (takePending, then
    // beginFromMenu). "" or why it cannot be watched.
    std::string ask(const std::string& text);
    const Replay* pending() const { return pending_.get(); }
    std::unique_ptr<Replay> takePending() { return std::move(pending_); }
    // The taken code is watched from the frame after `offset` on, on a store
    // of its own with the day it was played on; the player's are set aside.
    void beginFromMenu(const Replay& code, long offset);
    // The watch from the menu is over: the player's own store and day come back.
    void endFromMenu();

    // One picture of the watch, from the window's input of this frame.
    Step frame(const InputSnapshot& window);

    // Whether a watch started from the menu is on.
    bool fromMenu() const { return offset_ >= 0; }
    // Whether the code is being played unseen up to the fall it opens at.
    bool catchingUp() const { return catchingUp_; }
    End lastEnd() const { return end_; }
    // The report at the code's end once it was reached, "" before.
    const std::string& endReport() const { return endReport_; }
    const std::string& recordedReport() const { return recordedReport_; }

    // The strip over a watched code: where it has got to, or that it is
    // catching up; none when no code is watched.
    WatchBanner::Source strip() const;
    WatchBanner::Strip stripNow() const;

private:
    // A held tap plays this many frames to each picture.
    static constexpr int kFastForward = 4;
    // Catching up plays as many frames to each picture as fit in this slice,
    // so the window keeps answering.
    static constexpr std::chrono::milliseconds kCatchUpSlice{50};
    // Frames a watch from the menu holds its last picture.
    static constexpr long kEndShownFor = 150;

    // Where the code's frame 1 is in the game's frames, less one.
    long codeStart() const { return std::max(0L, offset_); }
    void playFrames(int steps);
    void reachEnd();
    bool showFall(const InputSnapshot& window, int steps);
    void stopCatchingUp();
    void forgetWhereItGot();

    Runtime& runtime_;
    long& frame_;
    RecordFrame recordFrame_;
    ReportAt reportAt_;

    const Replay* code_ = nullptr;  // the code watched, owned by the game; null while none is
    std::string recordedReport_;    // the report it ended with where it was recorded
    std::unique_ptr<Replay> pending_;  // a pasted code waiting for the next frame
    std::string pendingReport_;
    long offset_ = -1;       // -1: no watch from the menu
    long endedAt_ = -1;      // the frame its end was reached (and its fall shown)
    std::string endReport_;  // the report at the code's end, once reached
    bool catchingUp_ = false;
    bool soundWasOn_ = true;
    std::chrono::steady_clock::time_point catchUpBegan_;
    Handle<GameObject> fallShown_;  // the object whose FallReplay shows the fall
    End end_ = End::NotYet;
    std::unique_ptr<SettingsStore> playerStore_;
    std::string playerDay_;
};

}  // namespace cs
