#pragma once

#include "platform/core/Input.h"
#include "platform/base/Vec3.h"

namespace cs::test {

// Input of one frame: a tap (press and release) with no position, as the
// Space key gives, which drops the crate but presses no button.
inline InputSnapshot tap()
{
    InputSnapshot in;
    in.pressed = true;
    in.released = true;
    return in;
}

// Input of one frame: a tap at a canvas point, as a click or a finger gives.
inline InputSnapshot tapAt(Vec2 p)
{
    InputSnapshot in = tap();
    in.position = p;
    in.positionKnown = true;
    return in;
}

}  // namespace cs::test
