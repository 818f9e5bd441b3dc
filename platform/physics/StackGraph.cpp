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

constexpr float kFar = 1e30f;

// What presses down is weight, not mass: every crate falls with a gravity
// scale of its own (the game draws them again at each tap), and a heavy
// crate on the overhanging side tips a stack that equal masses would hold.
// Static bodies have no mass in Box2D; a frozen body's comes from its shapes.
void addWeight(const b2Body& body, double& weight, double& moment)
{
    const double scale = body.GetGravityScale();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2MassData data;
        f->GetMassData(&data);
        weight += scale * data.mass;
        moment += scale * data.mass * b2Mul(body.GetTransform(), data.center).x;
    }
}

}  // namespace

StackGraph::StackGraph(const std::vector<BodyRecord*>& bodies, const ContactLedger& ledger, float margin)
{
    nodes_.reserve(bodies.size());
    for (BodyRecord* record : bodies) {
        record->node = static_cast<int>(nodes_.size());
        Node n;
        n.record = record;
        n.y = record->body->GetPosition().y;
        n.left = kFar;
        n.right = -kFar;
        for (const b2Fixture* f = record->body->GetFixtureList(); f; f = f->GetNext()) {
            n.left = std::min(n.left, f->GetAABB(0).lowerBound.x);
            n.right = std::max(n.right, f->GetAABB(0).upperBound.x);
        }
        n.supportLeft = kFar;
        n.supportRight = -kFar;
        nodes_.push_back(std::move(n));
    }
    // The pairs of the listed bodies, each once: a pair of two listed bodies
    // from the one listed first.
    for (BodyRecord* record : bodies)
        ledger.forEachSolidPairOf(*record->body, [&](const b2Fixture& a, const b2Fixture& b) {
            const BodyRecord* other = recordOf(b);
            if (other->node >= 0 && other->node < record->node)
                return;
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
    weighLoads(margin);
}

void StackGraph::addRest(const b2Fixture& lower, const b2Fixture& upper)
{
    const BodyRecord* below = recordOf(lower);
    const BodyRecord* top = recordOf(upper);
    if (top->node < 0)
        return;  // only bodies of the list rest on things here
    Node& resting = nodes_[static_cast<std::size_t>(top->node)];
    resting.supportLeft = std::min(resting.supportLeft, lower.GetAABB(0).lowerBound.x);
    resting.supportRight = std::max(resting.supportRight, lower.GetAABB(0).upperBound.x);
    if (below->node >= 0) {
        resting.supports.push_back(below->node);
        nodes_[static_cast<std::size_t>(below->node)].above.push_back(top->node);
    } else if (below->isGround() || below->frozen) {
        resting.onGround = true;  // a frozen body left out of the list stays ground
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

bool StackGraph::calmAbove(int i, int levels) const
{
    if (levels <= 0)
        return true;
    const Node& n = node(i);
    return std::all_of(n.above.begin(), n.above.end(), [&](int up) {
        return node(up).y <= n.y || (node(up).balanced && calmAbove(up, levels - 1));
    });
}

}  // namespace cs::physics

namespace cs::physics {

// Top first, as the depths: every body hands its load on to the bodies it
// rests on, shared evenly among them (exact for a column, near enough where
// a crate bridges two). Its centre must lie over where its own extent and
// its supports' extents meet.
void StackGraph::weighLoads(float margin)
{
    for (auto it = upwards_.rbegin(); it != upwards_.rend(); ++it) {
        Node& n = nodes_[static_cast<std::size_t>(*it)];
        addWeight(*n.record->body, n.loadWeight, n.loadMoment);
        const float left = std::max(n.left, n.supportLeft);
        const float right = std::min(n.right, n.supportRight);
        const double centre = n.loadWeight > 0.0 ? n.loadMoment / n.loadWeight : 0.5 * (n.left + n.right);
        n.balanced = left + margin < right - margin && centre >= left + margin && centre <= right - margin;
        const std::size_t below = n.supports.size();
        for (int s : n.supports) {
            Node& support = nodes_[static_cast<std::size_t>(s)];
            if (support.y >= n.y)
                continue;
            support.loadWeight += n.loadWeight / static_cast<double>(below);
            support.loadMoment += n.loadMoment / static_cast<double>(below);
        }
    }
}

}  // namespace cs::physics
