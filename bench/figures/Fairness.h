#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsSettings.h"

namespace cs::bench {

struct FairnessOptions {
    PhysicsSettings settings;   // the game's, unless a sweep asks for others
    bool steadyGravity = false;  // no re-roll at the taps, against the reference without it
    int jobs = 1;                // processes playing the sequences side by side
};

// depth=N slices=N iterations=V/P early_sleep=S still=S steady-gravity, in
// any order; nothing when one of them is not understood.
std::optional<FairnessOptions> parseFairnessOptions(const std::vector<std::string>& args);

// The pinned drop sequences in the game's physics world with these settings,
// against the reference outcomes checked in beside them: how often the two
// agree on whether the tower stands, and the two ways they disagree.
int fairnessFigure(const FairnessOptions& options);

}  // namespace cs::bench
