#pragma once

#include <cstdint>
#include <vector>

#include "progress/PoseRing.h"

namespace cs {

// Why a tower fell, from its last seconds: the crate whose tipping started
// the fall (of the crates that came down, the first to turn past a few
// degrees from how it stood; the lower one of two that turn in one frame)
// and the edge it tipped over, the contact that gave way: the corner of the
// crate under it (or of the ground) on the side it leaned to.
struct FallCause {
    static constexpr float kTipAngle = 0.12f;  // radians, about 7 degrees
    static constexpr float kHalf = 0.5f;       // half a crate

    // Where a crate stands at the end of the look back; one that moved in
    // none of the poses stood there all along.
    struct Still {
        std::uint32_t crate = 0;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };

    // The ground's top and its two ends.
    struct Ground {
        float top = 0.0f;
        float left = -1e9f;
        float right = 1e9f;
    };

    bool found = false;
    std::uint32_t crate = 0;
    std::uint32_t frame = 0;  // the frame its tipping began
    float contactX = 0.0f;
    float contactY = 0.0f;
    bool overGround = false;  // it tipped over the ground's edge, not a crate's

    // `history`: the poses of the crates that moved, oldest first; `now`:
    // every crate at the end; `ground`: where the ground is.
    static FallCause find(const std::vector<PoseRing::Pose>& history, const std::vector<Still>& now, Ground ground);
};

}  // namespace cs
