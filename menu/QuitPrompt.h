#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Escape on the main menu: one step back closes whatever panel is open over
// the menu (settings, level list), then asks "Quit?" with Yes and No; Escape
// on the question is No. Yes ends the program.
class QuitPrompt : public Described<QuitPrompt, Behaviour> {
public:
    Handle<GameObject> Prompt;        // the "Quit?" panel
    Handle<GameObject> SettingsPanel;  // panels over the menu that Escape closes first; may be unset
    Handle<GameObject> LevelsPanel;
    Handle<GameObject> ButtonSFX;

    void start() override;
    void update() override;

    void Ask();
    void Yes();
    void No();

    static void describe(Describe<QuitPrompt>& d);

private:
    bool closeOpenPanel();
};

}  // namespace cs
