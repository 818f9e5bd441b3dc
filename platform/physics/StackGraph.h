#pragma once

// Inside the physics room only.

#include <vector>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/ContactLedger.h"

namespace cs::physics {

// Who rests on whom, from the touching solid pairs: a body rests on another
// when their boxes overlap more sideways than up and down and its centre is
// the higher one. For every body it counts the longest chain of bodies
// resting on it, the depth at which it lies below the top of its stack.
class StackGraph {
public:
    struct Node {
        BodyRecord* record = nullptr;
        float y = 0.0f;                 // centre height of its shapes
        std::vector<int> above;         // nodes resting on it
        std::vector<int> supports;      // nodes it rests on
        bool onGround = false;          // rests on an enabled static body
        bool onMovable = false;         // rests on a kinematic body: not ground
        int depth = 0;                  // longest chain of bodies resting on it
    };

    StackGraph(const std::vector<BodyRecord*>& bodies, const ContactLedger& ledger);

    // Bottom first.
    const std::vector<int>& upwards() const { return upwards_; }
    const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
private:
    void addRest(const b2Fixture& lower, const b2Fixture& upper);
    void countDepths();

    std::vector<Node> nodes_;
    std::vector<int> upwards_;
};

}  // namespace cs::physics
