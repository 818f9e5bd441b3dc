/*
 * Each frame surveys the stack and moves its object only when the height it needs has changed.
 */
#include "stacking/SpawnAboveStack.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "tower/StackSurvey.h"

namespace cs {

std::string SpawnAboveStack::validate() const
{
    return clearance > 0.0f ? "" : "field 'clearance': the spawn point must be above the stack";
}

void SpawnAboveStack::start() { lowest_ = owner()->position().y; }

void SpawnAboveStack::update()
{
    // Without crate or ground the fallback leads back to lowest_: with lowest_ 4 and clearance 5,
    // top is -1 and the result 4.
    const float top = StackSurvey::of(runtime()).topEdge(runtime(), lowest_ - clearance);
    const Vec3 p = owner()->position();
    const float y = std::max(lowest_, top + clearance);
    if (y != p.y)
        owner()->setPosition({p.x, y, p.z});
}

}  // namespace cs
