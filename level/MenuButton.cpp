#include "level/MenuButton.h"

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace cs {

void MenuButton::MainMenu()
{
    if (GameObject* holder = ButtonSFX.get())
        if (auto* click = holder->get<SoundSource>())
            click->play();
    // An unknown scene is refused with a log line and the player stays here.
    runtime().requestSceneLoad("Mainmenu");
}

}  // namespace cs
