#include "level/MenuButton.h"

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace cs {

void MenuButton::MainMenu()
{
    playSoundOf(ButtonSFX);
    // An unknown scene is refused with a log line and the player stays here.
    runtime().requestSceneLoad("Mainmenu");
}

}  // namespace cs
