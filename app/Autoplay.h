#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Handle.h"

namespace cs {

class GameObject;
class Runtime;
struct StackSurvey;

// A bot that plays a level: it taps when the held crate hangs over the top
// of the stack (the highest crate that has landed, or the platform while
// there is none), and never while another crate is still on its way down.
// Ask it once per frame, before the frame runs.
class Autoplay {
public:
    explicit Autoplay(Runtime& runtime);

    // A bot whose aim is off by up to `maxOffset` world units either way,
    // drawn afresh for every crate from its own generator (the game's random
    // numbers stay the game's): its towers lean, as a player's do.
    void setAimError(float maxOffset, std::uint32_t seed);

    // A bot with a player's timing: for each crate it waits a reaction time
    // (drawn around `reactionSeconds`) after the crate appears, then taps when
    // the crate next crosses the top crate, early or late by a timing error drawn
    // from a normal spread of `timingErrorSeconds`. Its own seeded generator,
    // as the aim error's. A zero timing error and reaction turn it off.
    void setPlayerTiming(float reactionSeconds, float timingErrorSeconds, std::uint32_t seed);

    // Whether to tap in the frame about to run.
    bool wantsTap();
    // The run has ended, lost or won, and about two seconds have passed since.
    bool doneWatching() const;

private:
    bool timedTap(const StackSurvey& crates);
    int framesToTap(const StackSurvey& crates, float lateBy) const;
    float targetX(const StackSurvey& crates) const;
    float overTop(const StackSurvey& crates) const;
    float tolerance() const;
    const GameObject* groundOf() const;

    Runtime& runtime_;
    mutable Handle<GameObject> ground_;
    float maxAimError_ = 0.0f;
    std::mt19937 aimDraws_;
    const void* aimedCrate_ = nullptr;  // the held crate the current error was drawn for
    float aimError_ = 0.0f;
    float reaction_ = 0.0f;       // mean reaction time, seconds; 0 (and no timing error): the bot taps on its mark
    float timingError_ = 0.0f;    // spread of the tap's timing, seconds
    std::mt19937 timingDraws_;
    const void* timedCrate_ = nullptr;  // the held crate the current plan is for
    float waited_ = 0.0f;         // seconds since that crate appeared
    float reactionNow_ = 0.0f;    // the reaction time drawn for it
    float lateBy_ = 0.0f;         // its timing error (negative: early)
    int tapIn_ = -1;              // frames until the planned tap; -1 before planning
    std::int64_t framesSinceEnd_ = 0;
};

}  // namespace cs
