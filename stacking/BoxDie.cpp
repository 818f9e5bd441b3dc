#include "stacking/BoxDie.h"

#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"

namespace cs {

namespace {
constexpr float kGameOverDelay = 0.2f;
}

void BoxDie::onCrateEntered(GameObject& /*crate*/)
{
    // Switching on a sound that is already on does nothing, so the crash
    // sounds once however many crates follow.
    if (auto* crash = owner()->get<SoundSource>())
        crash->setEnabled(true);
    invoke("RestartGame", kGameOverDelay);
}

void BoxDie::RestartGame()
{
    if (GameManager* manager = GameManager::instan.get())
        manager->GameOver();
    else
        log().warning("crash zone '" + owner()->name() +
                      "': a crate crashed, but no level manager is registered to end the run");
}

}  // namespace cs
