#include "menu/WatchEntry.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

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

// On a desktop whose clipboard holds no code (the game that copied it has
// closed, and the clipboard went with it): the newest run the player shared
// or saved, from its file in the data folder.
std::string WatchEntry::newestSavedRun() const
{
    namespace fs = std::filesystem;
    const std::string& save = store().path();
    if (save.empty() || !HostPage::hasFiles())
        return "";
    std::error_code ec;
    fs::path newest;
    fs::file_time_type newestTime{};
    for (const auto& entry : fs::directory_iterator(fs::path(save).parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        const bool ours = (name.rfind("share-", 0) == 0 || name.rfind("fall-", 0) == 0) && entry.path().extension() == ".txt";
        const auto time = entry.last_write_time(ec);
        if (ours && !ec && (newest.empty() || time > newestTime)) {
            newest = entry.path();
            newestTime = time;
        }
    }
    if (newest.empty())
        return "";
    std::ifstream in(newest);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WatchEntry::Watch()
{
    playSoundOf(ButtonSFX);
    std::string pasted = HostPage::pasteText("Paste a Crate Stack replay code or link:");
    if (pasted.find("CS") == std::string::npos)
        if (std::string saved = newestSavedRun(); !saved.empty())
            pasted = saved;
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
