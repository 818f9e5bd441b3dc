#include "stacking/GemPickup.h"

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"

namespace cs {

void GemPickup::onTrigger(GameObject& other)
{
    if (other.tag() != "Ruby")
        return;
    GameObject* picked = gem.get();
    if (picked == nullptr) {
        log().warning("gem pickup '" + owner()->name() + "': a ruby arrived, but no gem is set to pick up");
        return;
    }
    // A sound that is already on does not start again on a second pickup.
    if (auto* chime = owner()->get<SoundSource>())
        chime->setEnabled(true);
    picked->setActive(false);
}

}  // namespace cs
