#include "level/UiHolder.h"

#include <string>

#include "level/PanelLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/base/Log.h"

namespace cs {

void UiHolder::onCrateEntered(GameObject& /*crate*/)
{
    const GameObject* icon = BoxesUI.get();
    GameObject* panel = PanelBox.get();
    if (icon == nullptr || panel == nullptr) {
        log().warning("icon holder '" + owner()->name() + "': BoxesUI or PanelBox is not set, no icon added");
        return;
    }
    instantiate(*icon, panel);
    ++cratesIn_;
    setTextOf(countText, std::to_string(cratesIn_));
    if (capacity > 0)
        makeRoom(*panel);
    // In place at once: drawn before the layout's next frame step, the new
    // icon would show for a frame in the middle of the panel.
    if (auto* layout = panel->get<PanelLayout>())
        layout->arrange();
}

std::string UiHolder::validate() const
{
    return capacity >= 0 ? "" : "field 'capacity': the number of icons a panel shows, 0 for no limit";
}

// Icons destroyed here stay children until the end of the frame, so count
// the ones that are not on their way out.
void UiHolder::makeRoom(GameObject& panel)
{
    int kept = 0;
    for (const auto& child : panel.children())
        kept += child->isDestroyed() ? 0 : 1;
    for (const auto& child : panel.children()) {
        if (kept <= capacity)
            break;
        if (!child->isDestroyed()) {
            runtime().destroy(*child);
            --kept;
        }
    }
}

}  // namespace cs
