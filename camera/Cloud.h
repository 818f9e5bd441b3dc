#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Drifts a piece of scenery left and right at a constant speed between two
// fixed x bounds. Every cloud starts with the same bounds and speed, so each
// first moves toward larger x. With reduced motion on they stand still.
class Cloud : public Described<Cloud, Behaviour> {
public:
    void update() override;

    // Current drift velocity along x; its sign is the direction.
    float speed() const { return move_Speed; }

    static void describe(Describe<Cloud>& d) { d.name("Cloud"); }

private:
    float min_X = -7.29f;
    float max_X = 7.0f;
    float move_Speed = 2.0f;
};

}  // namespace cs
