#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace cs {

// Keeps a window's frames from coming faster than the display shows them.
// Where the renderer's vsync works, presenting already waits for the display
// and the pacer does nothing. Where it is absent (a software renderer) or has
// no effect (some drivers accept the flag and ignore it, which a run of short
// frames shows), the pacer sleeps until the next frame is due.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // Frames this long or shorter, on average over a window of frames, mean
    // that vsync does not hold them back.
    static constexpr double kFreeRunningShare = 0.7;
    static constexpr int kFramesWatched = 30;

    // refreshHz of 0 or less (unknown) counts as 60. The clock and the sleep
    // can be replaced (tests).
    FramePacer(double refreshHz, bool vsyncClaimed, Now now = Clock::now, SleepUntil sleepUntil = {});

    // Called once a frame, after it was presented (presented = true) or left
    // out because the window already showed it (nothing waited for the display).
    void frameDone(bool presented);

    bool sleeps() const { return sleeps_; }
    Clock::duration period() const { return period_; }

private:
    void watchForVsync(Clock::time_point now);

    Clock::duration period_;
    bool sleeps_;
    Now now_;
    SleepUntil sleepUntil_;
    std::optional<Clock::time_point> due_;  // when the next frame may be shown (while sleeping)
    Clock::time_point watchStart_{};
    int framesWatched_ = -1;     // -1: the first frame is not yet shown
};

}  // namespace cs
