#include "level/UiHolder.h"

#include "platform/core/GameObject.h"
#include "platform/base/Log.h"

namespace cs {

void UiHolder::onTrigger(GameObject& other)
{
    if (other.tag() != "Box")
        return;
    const GameObject* icon = BoxesUI.get();
    GameObject* panel = PanelBox.get();
    if (icon == nullptr || panel == nullptr) {
        log().warning("icon holder '" + owner()->name() + "': BoxesUI or PanelBox is not set, no icon added");
        return;
    }
    instantiate(*icon, panel);
}

}  // namespace cs
