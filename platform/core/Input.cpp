#include "platform/core/Input.h"

namespace cs {

void Input::begin(const InputSnapshot& snap)
{
    // A press latched by the backend counts even if the pointer is already up
    // again; a held pointer counts only on the frame it went down.
    wentDown_ = snap.pressed || (snap.held && !previousHeld_);
    wentUp_ = snap.released || (!snap.held && previousHeld_);
    previousHeld_ = snap.held;
    current_ = snap;
    claimedByButton_ = false;
}

void Input::swallow()
{
    wentDown_ = false;
    wentUp_ = false;
    current_.held = false;
    current_.pressed = false;
    current_.released = false;
}

void Input::swallowKeys()
{
    current_.back = false;
    current_.pauseKey = false;
    current_.confirm = false;
}

}  // namespace cs
