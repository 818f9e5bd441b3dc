#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class Runtime;

// The small settings panel: music on or off, sound effects on or off, and
// reduced motion (no camera dip, no dust, still clouds) on or off. Each press
// switches at once and saves the choice; the choices are put back at every
// start of the program (applyStored).
class SettingsPanel : public Described<SettingsPanel, Behaviour> {
public:
    Handle<GameObject> Panel;
    Handle<Text> MusicLabel;  // "Music: On" / "Music: Off"
    Handle<Text> SoundLabel;
    Handle<Text> MotionLabel;  // "Reduced motion: On" / "Reduced motion: Off"; may be unset
    Handle<GameObject> ButtonSFX;

    void start() override;

    void Open();
    void Close();
    void ToggleMusic();
    void ToggleSound();
    void ToggleMotion();

    // The stored choices onto the runtime's music, sound and motion switches;
    // reduced motion follows the system's wish until the player has chosen.
    static void applyStored(Runtime& runtime, bool systemPrefersReducedMotion = false);

    static void describe(Describe<SettingsPanel>& d);

private:
    void showChoices();
};

}  // namespace cs
