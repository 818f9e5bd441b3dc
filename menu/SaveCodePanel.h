#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"
#include "level/SaveCode.h"

namespace cs {

// Export and Import of the player's progress as a save code (SaveCode), to
// move it to another device. Export shows the code and puts it on the
// clipboard, and on a desktop also in a file beside the save
// (save-code.txt). Import takes a code from the clipboard (in a browser, from
// a box the player pastes it into; on a desktop, from that file when the
// clipboard holds none), shows the balance and crates it holds and asks
// before it replaces anything. A code that cannot be trusted is refused with
// a line saying why, and nothing changes.
class SaveCodePanel : public Described<SaveCodePanel, Behaviour> {
public:
    Handle<GameObject> Panel;
    Handle<Text> TitleText;
    Handle<Text> MessageText;
    Handle<GameObject> YesButton;  // Import, while a code waits for the player's word
    Handle<GameObject> NoButton;
    Handle<GameObject> DoneButton;
    Handle<GameObject> ButtonSFX;

    static constexpr const char* kFileName = "save-code.txt";

    void Export();
    void Import();
    void ConfirmImport();
    void Close();

    // The code in lines of a few groups, as the panel shows it (spaces and
    // line breaks are ignored when a code is read).
    static std::string grouped(const std::string& code);

    static void describe(Describe<SaveCodePanel>& d);

private:
    void show(const std::string& title, const std::string& message, bool asking);
    std::string codeFile() const;
    std::string pastedCode() const;

    SaveCode::Reading pending_;
};

}  // namespace cs
