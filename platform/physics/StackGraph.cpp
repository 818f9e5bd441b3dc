#include "platform/physics/StackGraph.h"

#include <algorithm>

namespace cs::physics {

namespace {

// How far two boxes overlap along each axis (negative when apart).
b2Vec2 overlap(const b2AABB& a, const b2AABB& b)
{
    return {std::min(a.upperBound.x, b.upperBound.x) - std::max(a.lowerBound.x, b.lowerBound.x),
            std::min(a.upperBound.y, b.upperBound.y) - std::max(a.lowerBound.y, b.lowerBound.y)};
}

float centreY(const b2AABB& box) { return 0.5f * (box.lowerBound.y + box.upperBound.y); }

}  // namespace

StackGraph::StackGraph(const std::vector<BodyRecord*>& bodies, const ContactLedger& ledger)
{
    nodes_.reserve(bodies.size());
    for (BodyRecord* record : bodies) {
        record->node = static_cast<int>(nodes_.size());
        Node n;
        n.record = record;
        n.y = record->body->GetPosition().y;
        nodes_.push_back(std::move(n));
    }
    ledger.forEachSolidPair([&](const b2Fixture& a, const b2Fixture& b) {
        const b2AABB& boxA = a.GetAABB(0);
        const b2AABB& boxB = b.GetAABB(0);
        const b2Vec2 o = overlap(boxA, boxB);
        if (o.x <= o.y)
            return;  // side by side, or one inside the other
        if (centreY(boxA) < centreY(boxB))
            addRest(a, b);
        else if (centreY(boxB) < centreY(boxA))
            addRest(b, a);
    });
    for (BodyRecord* record : bodies)
        record->node = -1;
    upwards_.resize(nodes_.size());
    for (std::size_t i = 0; i < upwards_.size(); ++i)
        upwards_[i] = static_cast<int>(i);
    std::sort(upwards_.begin(), upwards_.end(), [&](int a, int b) { return node(a).y < node(b).y; });
    countDepths();
}

void StackGraph::addRest(const b2Fixture& lower, const b2Fixture& upper)
{
    const BodyRecord* below = recordOf(lower);
    const BodyRecord* top = recordOf(upper);
    if (top->node < 0)
        return;  // only bodies of the list rest on things here
    Node& resting = nodes_[static_cast<std::size_t>(top->node)];
    if (below->node >= 0) {
        resting.supports.push_back(below->node);
        nodes_[static_cast<std::size_t>(below->node)].above.push_back(top->node);
    } else if (below->isGround()) {
        resting.onGround = true;
    } else {
        resting.onMovable = true;
    }
}

// Top first, so that every body's count is known before the bodies under it
// ask; a body only counts bodies whose centre is higher than its own, so the
// chains cannot loop.
void StackGraph::countDepths()
{
    for (auto it = upwards_.rbegin(); it != upwards_.rend(); ++it) {
        Node& n = nodes_[static_cast<std::size_t>(*it)];
        for (int up : n.above)
            if (node(up).y > n.y)
                n.depth = std::max(n.depth, 1 + node(up).depth);
    }
}

}  // namespace cs::physics
