#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The menu's Watch: plays a replay code the player has copied (a shared
// run's text, its link, or the bare code) in the window, from the
// clipboard or, in a browser, from a box they paste it into; on a desktop
// whose clipboard holds none, the newest run shared or saved in the data
// folder (share-*.txt, fall-*.txt). A code that
// cannot play (foreign, another version, damaged, cut short) gets its one
// line in a panel, and nothing plays.
class WatchEntry : public Described<WatchEntry, Behaviour> {
public:
    Handle<GameObject> Panel;
    Handle<Text> MessageText;
    Handle<GameObject> ButtonSFX;

    void Watch();
    void Close();

    // What the panel says about a code that plays nothing, from the reason.
    static std::string refusal(const std::string& reason);

    static void describe(Describe<WatchEntry>& d);

private:
    std::string newestSavedRun() const;
};

}  // namespace cs
