#include "level/Survival.h"

#include "level/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace cs {

namespace {
constexpr float kClimbPerBox = 1.0f;
}

void Survival::onTrigger(GameObject& other)
{
    if (other.tag() != "Box")
        return;
    GameManager* manager = GameManager::instan.get();
    if (manager == nullptr) {
        log().warning("survival marker '" + owner()->name() + "': crate '" + other.name() +
                      "' is not counted, no level manager is registered");
        return;
    }
    manager->MoveCamera();
    const Vec3 p = owner()->position();
    owner()->setPosition({p.x, p.y + kClimbPerBox, p.z});
}

}  // namespace cs
