#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// A key that presses a button: while this object is visible, the key clicks
// the button as a tap on it would (only if the button is visible and
// interactable). E.g. Enter on an end panel presses its first button; Escape
// on the shop presses its Menu button.
class KeyButton : public Described<KeyButton, Behaviour> {
public:
    std::string key = "enter";  // "enter" or "back"
    Handle<Button> button;

    void update() override;
    std::string validate() const override;

    static void describe(Describe<KeyButton>& d)
    {
        d.name("KeyButton").field("key", &KeyButton::key).field("button", &KeyButton::button);
    }
};

}  // namespace cs
