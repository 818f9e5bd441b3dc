#include "level/Survival.h"

#include "level/StackMarker.h"
#include "platform/core/GameObject.h"

namespace cs {

void Survival::onTrigger(GameObject& other)
{
    if (other.tag() == "Box")
        countCrateAndClimb(*this, other, "survival marker");
}

}  // namespace cs
