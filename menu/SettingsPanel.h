#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class Runtime;

// The small settings panel: music on or off, sound effects on or off, and
// reduced motion (no camera dip, no dust, still clouds) on or off, in the
// endless levels the best run's ghost tower on or off, and on a phone
// vibration on or off. Each press switches at once and saves the
// choice; the choices are put back at every start of the program
// (applyStored). In a browser it also offers to add the game to the home
// screen and says whether the browser has promised to keep the saves. The
// optional parts (Motion, Vibration, Install, StorageLabel) hide or stay
// unset where they mean nothing, and scenes without them go on as before.
class SettingsPanel : public Described<SettingsPanel, Behaviour> {
public:
    Handle<GameObject> Panel;
    Handle<Text> MusicLabel;  // "Music: On" / "Music: Off"
    Handle<Text> SoundLabel;
    Handle<Text> MotionLabel;  // "Reduced motion: On" / "Reduced motion: Off"; may be unset
    Handle<GameObject> ButtonSFX;
    Handle<GameObject> VibrationButton;
    Handle<Text> VibrationLabel;  // "Vibration: On" / "Vibration: Off"
    Handle<GameObject> InstallButton;
    Handle<Text> StorageLabel;    // the browser's answer about keeping the saves
    Handle<Text> GhostLabel;      // "Best's ghost: On" / "Best's ghost: Off" (the endless levels); may be unset

    void start() override;

    void Open();
    void Close();
    void ToggleMusic();
    void ToggleSound();
    void ToggleMotion();
    void ToggleVibration();
    void ToggleGhost();
    void Install();

    // The line about how the saves are kept, "" where there is nothing to say.
    static std::string keepingText();

    // The stored choices onto the runtime's music, sound and motion switches;
    // reduced motion follows the system's wish until the player has chosen.
    static void applyStored(Runtime& runtime, bool systemPrefersReducedMotion = false);

    static void describe(Describe<SettingsPanel>& d);

private:
    void showChoices();
};

}  // namespace cs
