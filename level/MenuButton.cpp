#include "level/MenuButton.h"

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

void MenuButton::MainMenu()
{
    playSoundOf(ButtonSFX);
    // An unknown scene is refused with a log line and the player stays here.
    runtime().requestSceneLoad("Mainmenu");
}

}  // namespace cs
