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
// It takes the bodies it is given and the pairs they are in; a frozen body
// that holds one of them up but is not in the list counts as ground.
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
        float left = 0.0f;              // its sideways extent
        float right = 0.0f;
        float supportLeft = 0.0f;       // sideways extent of what it rests on (bodies or ground)
        float supportRight = 0.0f;
        double loadWeight = 0.0;        // its weight and the weight resting on it, and their moment in x
        double loadMoment = 0.0;
        // The centre of weight of it and what rests on it lies over what holds
        // it up, at least the graph's margin inside its edges: it would not
        // tip if it were free to, nor when a landing or a heavier crate up
        // there pushes it a little, so holding it still changes nothing.
        bool balanced = false;
    };

    // margin: how far inside the edges of its support a body's centre of
    // weight must lie for it to count as balanced.
    StackGraph(const std::vector<BodyRecord*>& bodies, const ContactLedger& ledger, float margin = 0.0f);

    // Bottom first.
    const std::vector<int>& upwards() const { return upwards_; }
    const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    // Every body resting on node i, and on those, for `levels` up, is
    // balanced.
    bool calmAbove(int i, int levels) const;
private:
    void addRest(const b2Fixture& lower, const b2Fixture& upper);
    void countDepths();
    void weighLoads(float margin);

    std::vector<Node> nodes_;
    std::vector<int> upwards_;
};

}  // namespace cs::physics
