#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/physics/Bedrock.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/HangingBodies.h"
#include "platform/physics/StackGraph.h"
#include "platform/physics/StillGroups.h"

namespace cs {

using physics::BodyRecord;
using physics::ContactLedger;
using physics::StackGraph;

namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

b2BodyType toB2(BodyType type)
{
    switch (type) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Box2D's own test for a body at rest.
bool stillByBox2d(const b2Body& body)
{
    const b2Vec2 v = body.GetLinearVelocity();
    const float w = body.GetAngularVelocity();
    return v.x * v.x + v.y * v.y <= b2_linearSleepTolerance * b2_linearSleepTolerance &&
           w * w <= b2_angularSleepTolerance * b2_angularSleepTolerance;
}

// Collects the owner of every shape that overlaps the given box (by shape:
// the crates merged into the bedrock share its body).
class Overlapping : public b2QueryCallback {
public:
    Overlapping(const b2AABB& area, std::vector<physics::BodyRecord*>& out) : area_(area), out_(out) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        if (b2TestOverlap(area_, fixture->GetAABB(0)))
            out_.push_back(physics::recordOf(*fixture));
        return true;
    }

private:
    b2AABB area_;
    std::vector<physics::BodyRecord*>& out_;
};

constexpr double kNever = std::numeric_limits<double>::infinity();
// Seconds are compared after being summed from float steps.
constexpr double kTimeSlack = 1e-6;

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& s) : settings(s), world(toB2(s.gravity))
    {
        world.SetContactListener(&ledger);
        world.SetAllowSleeping(s.allowSleeping);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    BodyRecord* find(BodyId id) const
    {
        auto it = index.find(id);
        return it == index.end() ? nullptr : it->second;
    }

    BodyRecord& get(BodyId id) const
    {
        BodyRecord* record = find(id);
        assert(record != nullptr && "no such body in this world");
        return *record;
    }

    BodyId create(const BodyDef& def, const std::vector<BoxShape>& shapes)
    {
        auto record = std::make_unique<BodyRecord>();
        record->id = nextId++;
        record->declared = def.type;
        b2BodyDef bodyDef;
        bodyDef.type = toB2(def.type);
        bodyDef.position = toB2(def.pose.position);
        bodyDef.angle = def.pose.angle;
        bodyDef.gravityScale = def.gravityScale;
        bodyDef.fixedRotation = def.fixedRotation;
        bodyDef.userData.pointer = reinterpret_cast<std::uintptr_t>(record.get());
        record->body = world.CreateBody(&bodyDef);
        for (const BoxShape& shape : shapes)
            addFixture(*record, shape);
        const BodyId id = record->id;
        index[id] = record.get();
        records.push_back(std::move(record));
        refreshActive(*records.back());
        stackChanged = true;
        return id;
    }

    static void addFixture(BodyRecord& record, const BoxShape& box)
    {
        b2PolygonShape shape;
        shape.SetAsBox(box.size.x * 0.5f, box.size.y * 0.5f, toB2(box.offset), 0.0f);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = box.friction;
        def.restitution = box.restitution;
        def.density = box.density;
        def.isSensor = box.isSensor;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
        record.body->CreateFixture(&def);
    }

    void destroy(BodyId id)
    {
        BodyRecord* record = find(id);
        if (record == nullptr)
            return;
        unmerge(*record);
        thawBodiesOn(*record);
        // The ledger reads the body's shapes, so it forgets them first.
        ledger.forgetBody(*record->body);
        world.DestroyBody(record->body);
        ledger.dropEventsOf(id);
        index.erase(id);
        std::erase_if(moved, [&](const MovedBody& m) { return m.id == id; });
        std::erase(active, record);
        std::erase_if(records, [&](const auto& r) { return r.get() == record; });
        stackChanged = true;
    }

    void setEnabled(BodyRecord& record, bool enabled)
    {
        if (record.enabled == enabled)
            return;
        unmerge(record);
        if (!enabled) {
            thaw(record);
            record.body->SetEnabled(false);
            ledger.forgetBody(*record.body);
        } else {
            record.body->SetEnabled(true);
        }
        record.enabled = enabled;
        record.stillSince = -1.0;
        refreshActive(record);
        stackChanged = true;
    }

    // The bodies that are enabled and not static (nor frozen), in the order
    // they were made: what a step looks at, however many lie frozen under them.
    void refreshActive(BodyRecord& record)
    {
        const bool belongs = record.enabled && record.body->GetType() != b2_staticBody;
        auto at = std::lower_bound(active.begin(), active.end(), &record,
                                   [](const BodyRecord* a, const BodyRecord* b) { return a->id < b->id; });
        const bool listed = at != active.end() && *at == &record;
        if (belongs && !listed)
            active.insert(at, &record);
        else if (!belongs && listed)
            active.erase(at);
    }

    void move(BodyRecord& record, Pose pose)
    {
        unmerge(record);
        thaw(record);
        // SetTransform keeps the velocity, so a box the game carries keeps its motion.
        b2Body& body = *record.body;
        body.SetTransform(toB2(pose.position), pose.angle);
        record.carried = true;
        record.stillSince = -1.0;
        // What it touches changes through Box2D's begin and end callbacks.
        if (body.GetType() != b2_staticBody) {
            physics::wake(record);
            return;
        }
        ledger.recheckMovedStatic(body);
        wakeOverlapping(body);
    }

    // Box2D leaves a contact alone while its dynamic side sleeps and the
    // other side is static, and keeps none between two static bodies, so a
    // static trigger that game code moves onto a resting or frozen crate
    // would never report it otherwise.
    void wakeOverlapping(const b2Body& body)
    {
        if (!body.IsEnabled())
            return;  // a disabled body has no place in the broad phase to ask about
        std::vector<BodyRecord*> touched;
        for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            Overlapping query(f->GetAABB(0), touched);
            world.QueryAABB(&query, f->GetAABB(0));
        }
        for (BodyRecord* other : touched) {
            thaw(*other);
            if (other->body->GetType() == b2_dynamicBody)
                physics::wake(*other);
        }
    }

    // ---- freezing and thawing

    void retype(BodyRecord& record, b2BodyType type)
    {
        ledger.beginRetype();
        record.body->SetType(type);
        ledger.endRetype(*record.body);
        record.sleepClockKnown = false;
        refreshActive(record);
        stackChanged = true;
    }

    void freeze(BodyRecord& record)
    {
        retype(record, b2_staticBody);
        record.frozen = true;
        record.wasAwake = false;
    }

    // Dynamic again, with the frozen bodies resting on it, and the bodies
    // that rest on it awake: they would hang in the air otherwise.
    void thaw(BodyRecord& record)
    {
        if (!record.frozen)
            return;
        unmerge(record);
        record.frozen = false;
        retype(record, b2_dynamicBody);
        record.stillSince = -1.0;
        record.wasAwake = false;
        thawBodiesOn(record);
    }

    static float heightOf(const BodyRecord& record)
    {
        return record.merged ? record.merged->transform.p.y : record.body->GetPosition().y;
    }

    void thawBodiesOn(const BodyRecord& record)
    {
        const float y = heightOf(record);
        std::vector<BodyRecord*> above;
        // By shape: a merged crate's shapes are on the bedrock's body.
        ledger.forEachSolidPairOf(*record.body, [&](const b2Fixture&, const b2Fixture& other) {
            BodyRecord* owner = physics::recordOf(other);
            if (heightOf(*owner) > y)
                above.push_back(owner);
        });
        // In the order the bodies were made, not the ledger's: Box2D's
        // results depend on the order of such calls.
        std::sort(above.begin(), above.end(), [](const BodyRecord* a, const BodyRecord* b) { return a->id < b->id; });
        for (BodyRecord* other : above) {
            thaw(*other);
            physics::wake(*other);
        }
    }

    // A merged crate gets a frozen body of its own again before anything
    // changes it.
    void unmerge(BodyRecord& record)
    {
        if (record.merged)
            bedrock.restore(record, world, ledger);
    }

    // The frozen crates under the freezing window, and the frozen ones under
    // them down to the bedrock, go onto it: nothing looks at them again
    // until game code touches one.
    void mergeBelowWindow()
    {
        std::vector<BodyRecord*> queue = std::exchange(underWindow, {});
        std::sort(queue.begin(), queue.end(), [](const BodyRecord* a, const BodyRecord* b) { return a->id < b->id; });
        for (std::size_t i = 0; i < queue.size(); ++i) {
            BodyRecord& record = *queue[i];
            if (record.merged || record.windowMark == windowMark)
                continue;
            const float y = record.body->GetPosition().y;
            std::vector<BodyRecord*> under;
            ledger.forEachSolidNeighbour(*record.body, [&](b2Body& other) {
                BodyRecord* below = physics::recordOf(other);
                if (below->frozen && !below->merged && other.GetPosition().y < y)
                    under.push_back(below);
            });
            if (bedrock.merge(record, world, ledger))
                queue.insert(queue.end(), under.begin(), under.end());
        }
    }

    // ---- one step

    // Box2D's step would only find that nothing moves, and it reads the
    // clock a few times per step for its profile.
    bool anythingAwake() const
    {
        visits += active.size();
        return std::any_of(active.begin(), active.end(), [](const BodyRecord* r) { return r->isAwake(); });
    }

    void solve(float seconds)
    {
        time += seconds;
        if (!anythingAwake())
            return;
        const int subSteps = std::max(1, fine ? settings.fineSubSteps : settings.subSteps);
        const int velocityIterations = fine ? settings.fineVelocityIterations : settings.velocityIterations;
        const int positionIterations = fine ? settings.finePositionIterations : settings.positionIterations;
        const float slice = seconds / static_cast<float>(subSteps);
        visits += active.size();
        if (physics::onlyHangingBodiesAwake(active, world)) {
            leaveOutStep(slice, subSteps, velocityIterations, positionIterations);
            return;
        }
        awakeBefore.resize(active.size());
        for (int i = 0; i < subSteps; ++i) {
            for (std::size_t b = 0; b < active.size(); ++b)
                awakeBefore[b] = active[b]->body->IsAwake();
            ledger.beforeWorldStep();
            world.Step(slice, velocityIterations, positionIterations);
            ledger.afterWorldStep();
            visits += active.size();
            physics::followSleepClocks(active, awakeBefore, slice, settings.allowSleeping);
        }
    }

    // Nothing is awake but bodies that hang still in the air (HangingBodies.h):
    // of the step, Box2D does only what comes before it solves anything (pair
    // the shapes game code moved: none lie near enough to pair, and update
    // the contacts of awake bodies: they have none), and the bodies' sleep
    // timers run on as the step would run them.
    void leaveOutStep(float slice, int subSteps, int velocityIterations, int positionIterations)
    {
        for (int i = 0; i < subSteps; ++i) {
            ledger.beforeWorldStep();
            if (i == 0)
                world.Step(0.0f, velocityIterations, positionIterations);
            ledger.afterWorldStep();
        }
        physics::passHangingSlices(active, slice, subSteps, settings.allowSleeping);
    }

    // Poses for the owner, and how long each body has been at rest.
    void survey()
    {
        moved.clear();
        sleepCandidates = 0;
        const double sleepAfter = settings.earlySleepSeconds;
        visits += active.size();
        for (BodyRecord* r : active) {
            BodyRecord& record = *r;
            const b2Body& body = *record.body;
            const bool carried = std::exchange(record.carried, false);
            if (!record.isAwake()) {
                record.sleepClockCleared();
                if (record.stillSince < 0.0)
                    record.stillSince = time;
                record.wasAwake = false;
                continue;
            }
            moved.push_back({record.id, {{body.GetPosition().x, body.GetPosition().y}, body.GetAngle()}});
            const bool still = !carried && stillByBox2d(body);
            // A body that just woke starts counting again, as Box2D's own sleep timer does.
            if (!still || !record.wasAwake)
                record.stillSince = -1.0;
            if (still && record.stillSince < 0.0) {
                record.stillSince = time;
                if (record.buried)
                    freezeDue = std::min(freezeDue, time + settings.freezeStillSeconds);
            }
            record.wasAwake = true;
            if (record.stillSince >= 0.0 && time - record.stillSince + kTimeSlack >= sleepAfter)
                ++sleepCandidates;
        }
    }

    void sleepEarly()
    {
        if (!settings.allowSleeping || settings.earlySleepSeconds <= 0.0f || sleepCandidates == 0 || fine)
            return;
        visits += active.size();
        physics::sleepStillGroups(active, time, settings.earlySleepSeconds);
        for (BodyRecord* r : active)
            if (!r->isAwake())
                r->sleepClockCleared();
    }

    bool stillFor(const BodyRecord& record, double seconds) const
    {
        return record.stillSince >= 0.0 && time - record.stillSince + kTimeSlack >= seconds;
    }

    void updateFreezing()
    {
        stackChanged = ledger.takeSolidChange() || stackChanged;
        for (BodyId id : ledger.takeParted())
            partedSeeds.push_back(id);
        if (settings.freezeDepth <= 0)
            partedSeeds.clear();
        if (settings.freezeDepth <= 0 || (!stackChanged && time + kTimeSlack < freezeDue))
            return;
        stackChanged = false;
        freezeDue = kNever;

        const std::vector<BodyRecord*> bodies = freezingWindow();
        visits += bodies.size();
        std::optional<StackGraph> weighed(std::in_place, bodies, ledger, settings.balanceMargin);
        // Fine while the stack leans, and until it is still once it no longer
        // does: a landing that evens the load out for a moment is solved
        // finely to its end.
        fine = settings.fineSubSteps > 0 && (leans(*weighed) || (fine && stackMoves(*weighed)));
        // The fine grade weighs the balance with its own, wider margin.
        if (fine && settings.fineBalanceMargin != settings.balanceMargin)
            weighed.emplace(bodies, ledger, settings.fineBalanceMargin);
        const StackGraph& graph = *weighed;
        for (int i : graph.upwards()) {
            const StackGraph::Node& n = graph.node(i);
            n.record->buried = n.depth >= freezeDepth();
        }
        for (int i : graph.upwards()) {
            const StackGraph::Node& n = graph.node(i);
            if (n.record->frozen && !mayStayFrozen(graph, i))
                thaw(*n.record);
        }
        for (int i : graph.upwards()) {
            const StackGraph::Node& n = graph.node(i);
            if (n.record->frozen || !n.record->buried || !restsOnGround(graph, i))
                continue;
            if (stillFor(*n.record, settings.freezeStillSeconds))
                freeze(*n.record);
            else if (n.record->stillSince >= 0.0)
                freezeDue = std::min(freezeDue, n.record->stillSince + settings.freezeStillSeconds);
        }
        mergeBelowWindow();
    }

    // The bodies whose freezing a change of the stack may change: every
    // dynamic body not frozen, and the frozen ones under them, down to
    // settings.balanceWindow bodies deep. Deeper frozen bodies stay as they
    // are and hold the window up as ground, so that a tower of a thousand
    // crates costs a look at the same few dozen as a tower of fifty.
    std::vector<BodyRecord*> freezingWindow()
    {
        ++windowMark;
        std::vector<BodyRecord*> window;
        std::vector<std::pair<BodyRecord*, int>> frontier;
        auto take = [&](BodyRecord* r) {
            if (r->windowMark == windowMark)
                return;
            r->windowMark = windowMark;
            window.push_back(r);
            frontier.emplace_back(r, 0);
        };
        for (BodyRecord* r : active)
            if (r->isDynamic())
                take(r);
        // A frozen body that lost a body resting on it may have become the
        // top, which is never frozen, with no loose body left on it.
        for (BodyId id : std::exchange(partedSeeds, {}))
            if (BodyRecord* r = find(id); r != nullptr && r->frozen && !r->merged && r->enabled && r->isDynamic())
                take(r);
        for (std::size_t i = 0; i < frontier.size(); ++i) {
            // Copies, not a structured binding: the lambda below captures them
            // (clang 14 cannot capture a binding), and emplace_back may move the vector.
            BodyRecord* const record = frontier[i].first;
            const int level = frontier[i].second;
            const float y = record->body->GetPosition().y;
            if (level >= settings.balanceWindow) {
                ledger.forEachSolidNeighbour(*record->body, [&](b2Body& other) {
                    BodyRecord* below = physics::recordOf(other);
                    if (below->frozen && !below->merged && other.GetPosition().y < y)
                        underWindow.push_back(below);
                });
                continue;
            }
            ledger.forEachSolidNeighbour(*record->body, [&](b2Body& other) {
                BodyRecord* below = physics::recordOf(other);
                if (!below->frozen || !below->enabled || below->windowMark == windowMark || other.GetPosition().y >= y)
                    return;
                below->windowMark = windowMark;
                window.push_back(below);
                frontier.emplace_back(below, level + 1);
            });
        }
        // In the order the bodies were made, as a list of all of them would be.
        std::sort(window.begin(), window.end(), [](const BodyRecord* a, const BodyRecord* b) { return a->id < b->id; });
        return window;
    }

    // Rests on something, and only on ground or frozen bodies, with the
    // weight on it well inside what holds it up, and so is every body resting
    // on it for settings.calmLevels up: a leaning stack tips as it would, and
    // a stack near its edge keeps the crates under it loose, to rock as they
    // would under it.
    bool restsOnGround(const StackGraph& graph, int i) const
    {
        const StackGraph::Node& n = graph.node(i);
        if (n.onMovable || (!n.onGround && n.supports.empty()) || !n.balanced ||
            !graph.calmAbove(i, fine ? settings.fineCalmLevels : settings.calmLevels))
            return false;
        return std::all_of(n.supports.begin(), n.supports.end(),
                           [&](int s) { return graph.node(s).record->frozen; });
    }

    bool mayStayFrozen(const StackGraph& graph, int i) const
    {
        return graph.node(i).depth >= freezeDepth() && restsOnGround(graph, i);
    }

    int freezeDepth() const { return fine ? settings.fineFreezeDepth : settings.freezeDepth; }

    // Whether some body that rests on something (the ground or other bodies) is so.
    template <class Test>
    static bool someRestingBody(const StackGraph& graph, Test test)
    {
        for (int i : graph.upwards()) {
            const StackGraph::Node& n = graph.node(i);
            if ((n.onGround || !n.supports.empty()) && test(n))
                return true;
        }
        return false;
    }

    // Some body that rests on something is awake.
    static bool stackMoves(const StackGraph& graph)
    {
        return someRestingBody(graph, [](const StackGraph::Node& n) { return n.record->isAwake(); });
    }

    // Some body that rests on something carries its load near an edge of it.
    bool leans(const StackGraph& graph) const
    {
        return someRestingBody(graph, [this](const StackGraph::Node& n) { return n.slack < settings.leanMargin; });
    }

    void step(float seconds)
    {
        solve(seconds);
        survey();
        sleepEarly();
        updateFreezing();
    }

    PhysicsSettings settings;
    ContactLedger ledger;
    physics::Bedrock bedrock;  // before the world: its record outlives the world's bodies
    b2World world;
    std::vector<std::unique_ptr<BodyRecord>> records;
    std::vector<BodyRecord*> active;
    std::unordered_map<BodyId, BodyRecord*> index;
    mutable std::uint64_t visits = 0;
    std::uint64_t windowMark = 0;
    std::vector<BodyId> partedSeeds;  // bodies of solid pairs that ended since the last freezing pass
    std::vector<BodyRecord*> underWindow;  // frozen bodies just under the last freezing window
    std::vector<MovedBody> moved;
    std::vector<bool> awakeBefore;  // of the active bodies, before the Box2D step under way
    BodyId nextId = 1;
    double time = 0.0;
    double freezeDue = kNever;
    int sleepCandidates = 0;
    bool stackChanged = false;
    bool fine = false;  // the tower leans: solved at the fine grade
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

BodyId PhysicsWorld::createBody(const BodyDef& def, const std::vector<BoxShape>& shapes)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    return impl_->create(def, shapes);
}

void PhysicsWorld::destroyBody(BodyId id)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    impl_->destroy(id);
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    impl_->setEnabled(impl_->get(id), enabled);
}

void PhysicsWorld::moveBody(BodyId id, Pose pose)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    impl_->move(impl_->get(id), pose);
}

void PhysicsWorld::setGravityScale(BodyId id, float scale)
{
    physics::BodyRecord& record = impl_->get(id);
    if (record.merged) {
        record.merged->gravityScale = scale;  // deep under the freezing window: it weighs in nowhere
        return;
    }
    b2Body& body = *record.body;
    // A frozen body, static meanwhile, stays as it is, but the balance of the
    // stack is weighed again: a heavier crate may tip what held before.
    if (body.GetGravityScale() != scale)
        impl_->stackChanged = true;
    body.SetGravityScale(scale);
    physics::wake(record);
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

Pose PhysicsWorld::pose(BodyId id) const
{
    const physics::BodyRecord& record = impl_->get(id);
    if (record.merged) {
        const b2Vec2 at = record.merged->transform.p;
        return {{at.x, at.y}, record.merged->angle};
    }
    return {{record.body->GetPosition().x, record.body->GetPosition().y}, record.body->GetAngle()};
}

Vec2 PhysicsWorld::velocity(BodyId id) const
{
    const BodyRecord* record = impl_->find(id);
    if (record == nullptr || !record->enabled)
        return {};
    const b2Vec2 v = record->body->GetLinearVelocity();
    return {v.x, v.y};
}

bool PhysicsWorld::isAwake(BodyId id) const
{
    const BodyRecord* record = impl_->find(id);
    return record != nullptr && record->isAwake();
}

bool PhysicsWorld::isFrozen(BodyId id) const
{
    const BodyRecord* record = impl_->find(id);
    return record != nullptr && record->frozen;
}

void PhysicsWorld::step(float seconds)
{
    assert(!impl_->world.IsLocked() && "a step does not start inside a step");
    if (seconds <= 0.0f)
        return;
    impl_->step(seconds);
}

const std::vector<MovedBody>& PhysicsWorld::movedBodies() const { return impl_->moved; }

std::vector<ContactEvent> PhysicsWorld::takeEvents() { return impl_->ledger.takeEvents(); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->records.size()); }

int PhysicsWorld::awakeBodyCount() const
{
    return static_cast<int>(std::count_if(impl_->active.begin(), impl_->active.end(),
                                          [](const BodyRecord* r) { return r->isAwake(); }));
}

std::uint64_t PhysicsWorld::bodiesVisited() const { return impl_->visits; }

int PhysicsWorld::frozenBodyCount() const
{
    return static_cast<int>(std::count_if(impl_->records.begin(), impl_->records.end(),
                                          [](const auto& r) { return r->frozen; }));
}

int PhysicsWorld::solverBodyCount() const { return impl_->world.GetBodyCount(); }

}  // namespace cs
