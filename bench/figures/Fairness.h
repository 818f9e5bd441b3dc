#pragma once

#include "platform/physics/PhysicsSettings.h"

namespace cs::bench {

// The pinned drop sequences in the game's physics world with these settings,
// against the reference outcomes checked in beside them: how often the two
// agree on whether the tower stands, and the two ways they disagree.
int fairnessFigure(const PhysicsSettings& settings);

}  // namespace cs::bench
