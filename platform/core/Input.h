#pragma once

#include "platform/base/Vec3.h"

namespace cs {

// What the backend saw since the previous frame. Mouse left button, the first
// finger and the Space key all count as the primary pointer.
struct InputSnapshot {
    bool held = false;         // primary pointer is down now
    bool pressed = false;      // it went down at least once since the last frame
    bool released = false;     // it came up at least once since the last frame
    Vec2 position;             // reference canvas pixels, if known
    bool positionKnown = false;
    bool quit = false;         // the window was asked to close
    // Keys that went down since the last frame, and the window going out of sight.
    bool back = false;         // Escape, or a phone's Back
    bool pauseKey = false;     // P
    bool confirm = false;      // Enter
    bool focusLost = false;    // the window lost focus, was minimised or hidden
};

// The core's view of input for one frame, derived from the snapshot.
class Input {
public:
    void begin(const InputSnapshot& snap);

    // The primary pointer went down during this frame, and not on a button.
    bool pointerWentDown() const { return wentDown_ && !claimedByButton_; }
    // Went down at all, on a button or not; the button logic reads this.
    bool pointerWentDownAnywhere() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    bool pointerHeld() const { return current_.held; }
    Vec2 pointerPosition() const { return current_.position; }
    bool pointerPositionKnown() const { return current_.positionKnown; }
    bool backPressed() const { return current_.back; }
    bool pausePressed() const { return current_.pauseKey; }
    bool confirmPressed() const { return current_.confirm; }
    bool focusLost() const { return current_.focusLost; }
    // Something (an ad overlay) took this frame's pointer: the game sees nothing.
    void swallow();
    // Something took this frame's keys (Back, P, Enter): the game sees none of them.
    void swallowKeys();
    // A button under the pointer takes this frame's press: the game does not see it.
    void claimForButton() { claimedByButton_ = true; }

private:
    InputSnapshot current_;
    bool previousHeld_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool claimedByButton_ = false;
};

}  // namespace cs
