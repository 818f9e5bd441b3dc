#include "menu/WatchEntry.h"

#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"

namespace cs {

void WatchEntry::describe(Describe<WatchEntry>& d)
{
    d.name("WatchEntry")
        .field("Panel", &WatchEntry::Panel)
        .field("MessageText", &WatchEntry::MessageText)
        .field("ButtonSFX", &WatchEntry::ButtonSFX)
        .operation("Watch", &WatchEntry::Watch)
        .operation("Close", &WatchEntry::Close);
}

std::string WatchEntry::refusal(const std::string& reason)
{
    return "Nothing plays: " + reason + ".\n\nCopy a shared run (its text, its link or its code) and press Watch.";
}

void WatchEntry::Watch()
{
    playSoundOf(ButtonSFX);
    const std::string pasted = HostPage::pasteText("Paste a Crate Stack replay code or link:");
    const std::string why = pasted.empty() ? "there is no text on the clipboard" : runtime().watchCode(pasted);
    if (why.empty())
        return;  // it plays from the next frame
    setTextOf(MessageText, refusal(why));
    setActiveOf(Panel, true);
}

void WatchEntry::Close()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Panel, false);
}

}  // namespace cs
