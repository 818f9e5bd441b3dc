#include "level/Survival.h"

#include "level/StackMarker.h"
#include "platform/core/GameObject.h"
#include "tower/StackSurvey.h"

namespace cs {

namespace {
constexpr float kCrateHeight = 1.0f;
}

void Survival::onCrateEntered(GameObject& crate)
{
    if (stackLift <= 0.0f) {
        countCrateAndClimb(*this, crate, "survival marker");
        return;
    }
    // The entering crate is still falling, so the landed top is the one below it.
    const float landedTop = StackSurvey::of(runtime()).topEdge(runtime(), owner()->position().y - stackLift);
    if (!countCrate(*this, crate, "survival marker"))
        return;
    const Vec3 p = owner()->position();
    owner()->setPosition({p.x, landedTop + kCrateHeight + stackLift, p.z});
}

}  // namespace cs
