#pragma once

#include <string>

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
    // Walking the buttons: the arrows and the D-pad, Tab and Shift+Tab.
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool next = false;         // Tab
    bool previous = false;     // Shift+Tab
    // A gamepad's A: presses the focused button, and drops the crate where
    // there is none. (B arrives as back, Start as pauseKey.)
    bool padA = false;
    bool padUnplugged = false; // a gamepad in use was unplugged
};

// The keys of a snapshot by the words that --key-at and replay files use.
struct NamedKey {
    const char* word;
    bool InputSnapshot::*flag;
};
inline constexpr NamedKey kNamedKeys[] = {
    {"back", &InputSnapshot::back},       {"pause", &InputSnapshot::pauseKey},
    {"enter", &InputSnapshot::confirm},   {"focus-lost", &InputSnapshot::focusLost},
    {"up", &InputSnapshot::up},           {"down", &InputSnapshot::down},
    {"left", &InputSnapshot::left},       {"right", &InputSnapshot::right},
    {"tab", &InputSnapshot::next},        {"shift-tab", &InputSnapshot::previous},
    {"pad-a", &InputSnapshot::padA},      {"pad-unplugged", &InputSnapshot::padUnplugged},
};
// The flag of a key word, or null.
bool InputSnapshot::*keyNamed(const std::string& word);
// "back, pause, ..., pad-unplugged", for messages.
std::string namedKeyList();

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
    bool padUnplugged() const { return current_.padUnplugged; }
    // This frame's walking keys and presses, for the button focus.
    const InputSnapshot& snapshot() const { return current_; }
    // The mouse or a finger went down at a known place: the player points.
    bool pointedThisFrame() const { return wentDown_ && current_.positionKnown; }
    // A tap with no place (the pad's A where no button has the focus): it
    // drops the crate and clicks nothing.
    void addPlacelessTap();
    // The focus took this frame's Enter or A: nothing else sees it.
    void takeConfirm();
    // Something (an ad overlay) took this frame's pointer: the game sees nothing.
    void swallow();
    // Something took this frame's keys (Back, P, Enter, the walking keys and
    // the pad's A): the game sees none of them.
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
