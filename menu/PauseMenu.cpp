#include "menu/PauseMenu.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace cs {

void PauseMenu::describe(Describe<PauseMenu>& d)
{
    d.name("PauseMenu")
        .field("PausePanel", &PauseMenu::PausePanel)
        .field("PauseButton", &PauseMenu::PauseButton)
        .field("SettingsPanel", &PauseMenu::SettingsPanel)
        .field("ButtonSFX", &PauseMenu::ButtonSFX)
        .operation("Pause", &PauseMenu::Pause)
        .operation("Resume", &PauseMenu::Resume)
        .operation("Restart", &PauseMenu::Restart)
        .operation("MainMenu", &PauseMenu::MainMenu);
}

void PauseMenu::start()
{
    setActiveOf(PausePanel, false);
    setActiveOf(SettingsPanel, false);
}

bool PauseMenu::isPaused() const { return runtime().paused(); }

void PauseMenu::update()
{
    const Input& in = input();
    if (in.backPressed())
        back();
    else if (in.pausePressed())
        isPaused() ? Resume() : Pause();
    else if ((in.focusLost() || in.padUnplugged()) && !isPaused())
        Pause();
    // The pause button is offered only while there is a run to pause.
    setActiveOf(PauseButton, GameManager::runIsOn() && !isPaused());
}

void PauseMenu::back()
{
    if (GameObject* settings = SettingsPanel.get(); settings && settings->isVisible()) {
        playSoundOf(ButtonSFX);
        settings->setActive(false);
    } else if (isPaused()) {
        Resume();
    } else if (GameManager::runIsOn()) {
        Pause();
    } else {
        MainMenu();  // an end panel: the level is over, one step back is the menu
    }
}

void PauseMenu::Pause()
{
    if (isPaused() || !GameManager::runIsOn())
        return;
    playSoundOf(ButtonSFX);
    runtime().setPaused(true);
    setActiveOf(PausePanel, true);
    setActiveOf(PauseButton, false);
}

void PauseMenu::Resume()
{
    if (!isPaused())
        return;
    runtime().setPaused(false);
    playSoundOf(ButtonSFX);
    setActiveOf(SettingsPanel, false);
    setActiveOf(PausePanel, false);
    setActiveOf(PauseButton, GameManager::runIsOn());
}

void PauseMenu::Restart() { leaveFor(runtime().activeSceneName()); }

void PauseMenu::MainMenu() { leaveFor("Mainmenu"); }

void PauseMenu::leaveFor(const std::string& scene)
{
    playSoundOf(ButtonSFX);
    // The pause holds until the scene changes at the end of this frame, and
    // the new scene starts unpaused.
    runtime().requestSceneLoad(scene);
}

}  // namespace cs
