#pragma once

// Inside the physics room only.

#include <memory>
#include <vector>

#include "platform/physics/BodyRecord.h"

namespace cs::physics {

// Puts to sleep every group of awake bodies that touch one another (as
// Box2D groups them into islands: through touching solid contacts, never
// across a static body) in which every body has been still for `seconds`
// and may sleep. `records` need hold only the bodies that are not static. A group with one body still moving, or carried by game
// code, stays awake whole: Box2D would wake the rest through it at once.
void sleepStillGroups(const std::vector<BodyRecord*>& records, double now, double seconds);

}  // namespace cs::physics
