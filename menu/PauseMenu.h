#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Pausing a level: the HUD's pause button, the P key (a pad's Start), the
// window going out of sight and a gamepad being unplugged pause the run
// (game time, physics, the swing and the sounds stand still) and show the
// pause screen with Resume, Restart and Main menu.
// Escape goes one step back: from the settings panel to the pause screen,
// from the pause screen back to play, from play to the pause screen, and from
// an end panel to the main menu.
class PauseMenu : public Described<PauseMenu, Behaviour> {
public:
    Handle<GameObject> PausePanel;
    Handle<GameObject> PauseButton;    // in the HUD; hidden while paused and once the run has ended
    Handle<GameObject> SettingsPanel;  // opened from the pause screen; may be unset
    Handle<GameObject> ButtonSFX;

    void start() override;
    void update() override;

    void Pause();
    void Resume();
    void Restart();
    void MainMenu();

    bool isPaused() const;

    static void describe(Describe<PauseMenu>& d);

private:
    void back();
    void leaveFor(const std::string& scene);
};

}  // namespace cs
