#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Kept for level data that carries it; it has no fields and does nothing.
class rgb : public Described<rgb, Behaviour> {
public:
    static void describe(Describe<rgb>& d) { d.name("rgb"); }
};

}  // namespace cs
