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
    // The window and the pads going away are not keys: they still pause.
    for (const NamedKey& k : kNamedKeys)
        if (k.flag != &InputSnapshot::focusLost && k.flag != &InputSnapshot::padUnplugged)
            current_.*k.flag = false;
}

void Input::addPlacelessTap()
{
    wentDown_ = true;
    wentUp_ = true;
    current_.positionKnown = false;
}

void Input::takeConfirm()
{
    current_.confirm = false;
    current_.padA = false;
}

bool InputSnapshot::*keyNamed(const std::string& word)
{
    for (const NamedKey& k : kNamedKeys)
        if (word == k.word)
            return k.flag;
    return nullptr;
}

std::string namedKeyList()
{
    std::string list;
    for (const NamedKey& k : kNamedKeys)
        list += std::string(list.empty() ? "" : ", ") + k.word;
    return list;
}

}  // namespace cs
