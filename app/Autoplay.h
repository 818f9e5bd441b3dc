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

    // Whether to tap in the frame about to run.
    bool wantsTap();
    // The run has ended, lost or won, and about two seconds have passed since.
    bool doneWatching() const;

private:
    float targetX(const StackSurvey& crates) const;
    float tolerance() const;
    const GameObject* groundOf() const;

    Runtime& runtime_;
    mutable Handle<GameObject> ground_;
    float maxAimError_ = 0.0f;
    std::mt19937 aimDraws_;
    const void* aimedCrate_ = nullptr;  // the held crate the current error was drawn for
    float aimError_ = 0.0f;
    std::int64_t framesSinceEnd_ = 0;
};

}  // namespace cs
