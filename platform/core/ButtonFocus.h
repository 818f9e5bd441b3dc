#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Input.h"

namespace cs {

class Button;
class Runtime;

// The button that the keyboard and the gamepad are on. The arrows, the
// D-pad, Tab and Shift+Tab walk the reachable buttons in reading order (rows
// top to bottom, each left to right); Enter or the pad's A presses the one in
// focus. The focus starts on the screen's first button and moves there again
// whenever its button stops being reachable (hidden, disabled, or covered by
// a panel that opened over it, or its scene went). The ring shows while the
// player uses keys or a pad (Space and A count: they drop crates), also on
// the next screen and in the next scene, and hides when they click or touch.
class ButtonFocus {
public:
    // Reads this frame's walking keys and presses (after the input filters:
    // an ad screen has taken them by then). A press is taken from the input,
    // so nothing else acts on the same Enter, and clicked in the button step.
    void read(Input& input, const Runtime& runtime);
    // The button that this frame's press is for, once; null when none.
    Button* takePress();

    Button* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_; }
    // The button with the ring around it now, or null.
    Button* ringOn() const;

    // The buttons that can take the focus, in reading order: visible,
    // interactable, with something to do, focusable, and not under another
    // button drawn over their centre (a panel's dimmer).
    static std::vector<Button*> reachable(const Runtime& runtime);

private:
    // The button an arrow or Tab moves to from the focused one.
    Button* stepFrom(const std::vector<Button*>& order, const InputSnapshot& keys) const;

    Handle<Button> focused_;
    Handle<Button> press_;
    bool ringShown_ = false;
    std::uint64_t seenVersion_ = 0;  // the scene's version when the focus was last placed
};

}  // namespace cs
