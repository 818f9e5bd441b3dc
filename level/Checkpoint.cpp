#include "level/Checkpoint.h"

#include <string>

#include "level/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace cs {

namespace {
constexpr float kClimbPerBox = 1.0f;
}

void Checkpoint::update()
{
    if (Text* label = count.get())
        label->setText("X " + std::to_string(boxesLeft));
    if (boxesLeft != 0)
        return;
    if (GameManager* manager = GameManager::instan.get()) {
        manager->LevelComplete();
    } else if (!warnedNoManager) {
        // Once, not every frame: the goal stays reached.
        warnedNoManager = true;
        log().warning("checkpoint '" + owner()->name() +
                      "': the goal is reached, but no level manager is registered to complete the level");
    }
}

void Checkpoint::onTrigger(GameObject& other)
{
    if (other.tag() != "Box")
        return;
    GameManager* manager = GameManager::instan.get();
    if (manager == nullptr) {
        log().warning("checkpoint '" + owner()->name() + "': crate '" + other.name() +
                      "' is not counted, no level manager is registered");
        return;
    }
    manager->MoveCamera();
    --boxesLeft;
    const Vec3 p = owner()->position();
    owner()->setPosition({p.x, p.y + kClimbPerBox, p.z});
}

}  // namespace cs
