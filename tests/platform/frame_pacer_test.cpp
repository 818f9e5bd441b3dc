// The window's frames come no faster than the display's refresh: vsync when
// it works, a sleep when it is absent or has no effect.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/sdl/FramePacer.h"

namespace cs {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that moves only when told, and a sleep that moves it.
struct FakeTime {
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;

    FramePacer pacer(double hz, bool vsync)
    {
        return FramePacer(hz, vsync, [this] { return now; }, [this](Clock::time_point until) {
            sleeps.push_back(until - now);
            now = until;
        });
    }
    // Runs `frames` frames that each take `work`, presented or not.
    void run(FramePacer& pacer, int frames, Clock::duration work, bool presented = true)
    {
        for (int i = 0; i < frames; ++i) {
            now += work;
            pacer.frameDone(presented);
        }
    }
    double seconds() const { return std::chrono::duration<double>(now.time_since_epoch()).count(); }
};

TEST(FramePacer, WithoutVsyncQuickFramesAreSpreadAtTheRefreshRate)
{
    for (const double hz : {60.0, 144.0}) {
        SCOPED_TRACE(hz);
        FakeTime t;
        FramePacer pacer = t.pacer(hz, false);
        EXPECT_TRUE(pacer.sleeps());
        t.run(pacer, static_cast<int>(hz) * 2, 1ms);  // two seconds' worth of cheap frames
        EXPECT_NEAR(t.seconds(), 2.0, 1.5 / hz);
    }
}

TEST(FramePacer, AnUnknownRefreshRateCountsAsSixty)
{
    FakeTime t;
    FramePacer pacer = t.pacer(0.0, false);
    EXPECT_EQ(pacer.period(), std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60)));
}

TEST(FramePacer, WorkingVsyncIsLeftToDoTheWaiting)
{
    FakeTime t;
    FramePacer pacer = t.pacer(60.0, true);
    t.run(pacer, 300, 16667us);  // each present waited for the display
    EXPECT_FALSE(pacer.sleeps());
    EXPECT_TRUE(t.sleeps.empty());
}

TEST(FramePacer, VsyncThatHoldsNothingBackIsFoundAndFramesAreSleptInstead)
{
    FakeTime t;
    FramePacer pacer = t.pacer(60.0, true);
    t.run(pacer, FramePacer::kFramesWatched + 1, 2ms);
    EXPECT_TRUE(pacer.sleeps()) << "the renderer claimed vsync but frames came every 2 ms";
    const double before = t.seconds();
    t.run(pacer, 60, 2ms);
    EXPECT_NEAR(t.seconds() - before, 1.0, 1.5 / 60);
}

TEST(FramePacer, AFrameLeftUndrawnWaitsForItsTurnEvenWithVsync)
{
    FakeTime t;
    FramePacer pacer = t.pacer(60.0, true);
    t.run(pacer, 1, 16667us);
    t.run(pacer, 120, 100us, false);  // a still screen: nothing presented, nothing waited for the display
    EXPECT_FALSE(pacer.sleeps());
    EXPECT_NEAR(t.seconds(), 121.0 / 60, 1.5 / 60);
}

TEST(FramePacer, ALongFrameIsNotMadeUpForWithABurst)
{
    FakeTime t;
    FramePacer pacer = t.pacer(60.0, false);
    t.run(pacer, 10, 1ms);
    t.run(pacer, 1, 500ms);  // a stall
    t.sleeps.clear();
    t.run(pacer, 10, 1ms);
    ASSERT_EQ(t.sleeps.size(), 10u) << "every frame after the stall waits again";
    for (auto s : t.sleeps)
        EXPECT_GT(s, 14ms);
}

}  // namespace
}  // namespace cs
