#pragma once

#include "platform/core/Input.h"

namespace cs::test {

// Input of one frame in which one key went down (or the window went out of
// sight), e.g. key(&InputSnapshot::back) for Escape.
inline InputSnapshot key(bool InputSnapshot::*which)
{
    InputSnapshot in;
    in.*which = true;
    return in;
}

}  // namespace cs::test
