#include "level/Checkpoint.h"

#include <string>

#include "level/GameManager.h"
#include "level/StackMarker.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"

namespace cs {

void Checkpoint::update()
{
    setTextOf(count, "X " + std::to_string(boxesLeft));
    // Two crates counted in one step when one was needed pass 0 unseen; the
    // goal is still reached, once.
    const bool passedUnseen = goalPassed && !completedOnPass;
    if (boxesLeft != 0 && !passedUnseen)
        return;
    completedOnPass = completedOnPass || goalPassed;
    if (GameManager* manager = GameManager::instan.get()) {
        manager->LevelComplete();
    } else if (!warnedNoManager) {
        // Once, not every frame: the goal stays reached.
        warnedNoManager = true;
        log().warning("checkpoint '" + owner()->name() +
                      "': the goal is reached, but no level manager is registered to complete the level");
    }
}

void Checkpoint::onCrateEntered(GameObject& crate)
{
    if (countCrateAndClimb(*this, crate, "checkpoint")) {
        --boxesLeft;
        goalPassed = goalPassed || boxesLeft == 0;
    }
}

}  // namespace cs
