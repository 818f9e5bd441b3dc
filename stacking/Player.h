#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Kept for level data that carries it; it has no fields and does nothing.
class Player : public Described<Player, Behaviour> {
public:
    static void describe(Describe<Player>& d) { d.name("Player"); }
};

}  // namespace cs
