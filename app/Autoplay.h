#pragma once

#include <cstdint>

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
    std::int64_t framesSinceEnd_ = 0;
};

}  // namespace cs
