#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class Runtime;

// The small settings panel: music on or off, sound effects on or off. Each
// press switches the sound at once and saves the choice; the choices are put
// back at every start of the program (applyStored).
class SettingsPanel : public Described<SettingsPanel, Behaviour> {
public:
    Handle<GameObject> Panel;
    Handle<Text> MusicLabel;  // "Music: On" / "Music: Off"
    Handle<Text> SoundLabel;
    Handle<GameObject> ButtonSFX;

    void start() override;

    void Open();
    void Close();
    void ToggleMusic();
    void ToggleSound();

    // The stored choices onto the runtime's music and sound switches.
    static void applyStored(Runtime& runtime);

    static void describe(Describe<SettingsPanel>& d);

private:
    void showChoices();
};

}  // namespace cs
