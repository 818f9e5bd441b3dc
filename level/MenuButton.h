#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// "Back to the main menu" for a button, e.g. on a level's end panels: a click
// sound, then the scene "Mainmenu".
class MenuButton : public Described<MenuButton, Behaviour> {
public:
    Handle<GameObject> ButtonSFX;  // holds the click sound

    void MainMenu();

    static void describe(Describe<MenuButton>& d)
    {
        d.name("MenuButton").field("ButtonSFX", &MenuButton::ButtonSFX).operation("MainMenu", &MenuButton::MainMenu);
    }
};

}  // namespace cs
