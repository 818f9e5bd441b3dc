/*
 * Polls one of two keys on each update and passes a press on to the linked button through the
 * runtime's own click call.
 */
#include "menu/KeyButton.h"

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace cs {

std::string KeyButton::validate() const
{
    if (key != "enter" && key != "back")
        return "field 'key': expected \"enter\" or \"back\", not \"" + key + "\"";
    return "";
}

void KeyButton::update()
{
    // Any value other than "back" listens to the confirm key; validate is what reports a wrong
    // one.
    const bool down = key == "back" ? input().backPressed() : input().confirmPressed();
    if (!down)
        return;
    if (Button* b = button.get())
        runtime().clickButton(*b);
}

}  // namespace cs
