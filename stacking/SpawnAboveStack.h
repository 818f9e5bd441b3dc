#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Keeps its object (the endless level's crate container, whose spawners make
// the crates) `clearance` above the top of the stack, and never lower than
// where the level put it: however tall the tower grows, a new crate is made
// the same height above it, never inside it.
class SpawnAboveStack : public Described<SpawnAboveStack, Behaviour> {
public:
    float clearance = 5.0f;  // world units from the stack's top edge to the spawn point

    void start() override;
    void update() override;

    std::string validate() const override;

    static void describe(Describe<SpawnAboveStack>& d)
    {
        d.name("SpawnAboveStack").field("clearance", &SpawnAboveStack::clearance);
    }

private:
    float lowest_ = 0.0f;  // where the level put us
};

}  // namespace cs
