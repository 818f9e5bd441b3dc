#include "platform/sdl/FramePacer.h"

#include <thread>

namespace cs {

namespace {

constexpr double kUsualRefreshHz = 60.0;

}  // namespace

FramePacer::FramePacer(double refreshHz, bool vsyncClaimed, Now now, SleepUntil sleepUntil)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0.0 ? refreshHz : kUsualRefreshHz)))),
      sleeps_(!vsyncClaimed),
      now_(std::move(now)),
      sleepUntil_(sleepUntil ? std::move(sleepUntil) : [](Clock::time_point t) { std::this_thread::sleep_until(t); })
{
}

void FramePacer::frameDone(bool presented)
{
    const Clock::time_point now = now_();
    if (presented && !sleeps_) {
        // The present waited for the display; the next frame is due one
        // period on, should it have nothing to present.
        watchForVsync(now);
        due_ = now + period_;
        return;
    }
    // Nothing waited for the display: wait here. Each frame is due one period
    // after the last was due, so the rate holds on average; after a frame
    // late by more than a period the schedule starts again from now rather
    // than rushing to catch up.
    if (!due_ || now >= *due_ + period_)
        due_ = now;
    if (now < *due_)
        sleepUntil_(*due_);
    *due_ += period_;
}

void FramePacer::watchForVsync(Clock::time_point now)
{
    if (framesWatched_ < 0 || framesWatched_ == kFramesWatched) {
        watchStart_ = now;
        framesWatched_ = 0;
        return;
    }
    if (++framesWatched_ < kFramesWatched)
        return;
    const auto average = (now - watchStart_) / kFramesWatched;
    if (std::chrono::duration<double>(average).count() <
        kFreeRunningShare * std::chrono::duration<double>(period_).count())
        sleeps_ = true;
}

}  // namespace cs
