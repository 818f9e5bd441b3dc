/*
 * Keeps one record per object that takes part in physics, found by address in records_ and by body
 * id in byBody_, which points into the records that records_ owns. Showing an object creates its
 * record or enables its body again, hiding only disables the body, and destruction removes the
 * record from both maps. A step drops bodies of freed objects, sends pending moves, solves, writes
 * poses back and queues events. Steps belong between startFrame and finishFrame, so that the
 * solved lists cover one frame.
 */
#include "platform/core/ScenePhysics.h"

#include <algorithm>

#include "platform/core/Components.h"

namespace cs {

ScenePhysics::ScenePhysics(const PhysicsSettings& settings) : world_(settings) {}

ScenePhysics::~ScenePhysics()
{
    // The world goes with us; objects that outlive it must not reach into it.
    for (auto& [key, record] : records_)
        if (GameObject* object = record->object.get())
            unlink(*object);
}

void ScenePhysics::unlink(GameObject& object)
{
    object.inPhysics_ = false;
    if (Body* body = object.get<Body>()) {
        body->world_ = nullptr;
        body->id_ = 0;
    }
}

// The record of this very object; a record left behind by a freed object
// whose address was reused is dropped.
ScenePhysics::Record* ScenePhysics::find(const GameObject& object)
{
    auto it = records_.find(&object);
    if (it == records_.end())
        return nullptr;
    if (it->second->object.get() != &object) {
        // byBody_ holds a raw pointer to this record, so its entry goes before records_ frees the
        // record, and the body id is read while the record still exists.
        world_.destroyBody(it->second->body);
        byBody_.erase(it->second->body);
        records_.erase(it);
        return nullptr;
    }
    return it->second.get();
}

ScenePhysics::Record& ScenePhysics::create(GameObject& object)
{
    Body* body = object.get<Body>();
    const Vec3 position = object.position();
    BodyDef def;
    def.type = body != nullptr ? body->bodyType() : BodyType::Static;
    // The world is flat: z is left out here, and writeBackPoses puts the object's own z back.
    def.pose = {{position.x, position.y}, object.angle()};
    def.gravityScale = body != nullptr ? body->gravityScale() : 1.0f;
    def.fixedRotation = body != nullptr && body->fixedRotation;
    std::vector<BoxShape> shapes;
    for (const BoxCollider* collider : object.getAll<BoxCollider>())
        shapes.push_back({collider->size, collider->offset, collider->friction, collider->restitution,
                          collider->density, collider->isTrigger});

    auto record = std::make_unique<Record>();
    record->object = &object;
    object.inPhysics_ = true;
    // Taken together with the pose above, so followMovedObjects sees no move until the version
    // changes again.
    record->syncedVersion = object.transformVersion();
    record->body = world_.createBody(def, shapes);
    if (body != nullptr) {
        body->world_ = &world_;
        body->id_ = record->body;
    }
    Record& result = *record;
    if (!object.isLive())
        unattended_.push_back(record->body);
    byBody_[record->body] = record.get();
    records_[&object] = std::move(record);
    return result;
}

void ScenePhysics::destroy(const GameObject& object)
{
    auto it = records_.find(&object);
    if (it == records_.end())
        return;
    world_.destroyBody(it->second->body);
    byBody_.erase(it->second->body);
    records_.erase(it);
    // Events queued by earlier steps may still name this object, so they are dropped with it.
    std::erase_if(events_, [&](const PhysicsEvent& e) { return e.a.get() == &object || e.b.get() == &object; });
}

void ScenePhysics::objectShown(GameObject& object)
{
    if (object.get<Body>() == nullptr && object.get<BoxCollider>() == nullptr)
        return;
    Record* record = find(object);
    // Components are read into a body only here, when there is no record; showing a hidden object
    // again just enables the body it had.
    if (record == nullptr)
        record = &create(object);
    world_.setEnabled(record->body, true);
}

void ScenePhysics::objectHidden(GameObject& object)
{
    if (Record* record = find(object))
        world_.setEnabled(record->body, false);
}

void ScenePhysics::objectDestroyed(GameObject& object)
{
    destroy(object);
    unlink(object);
}

void ScenePhysics::objectMoved(const GameObject& object)
{
    // Looks the record up without find, so a stale record at a reused address is ignored here and
    // left in place. The same body may be queued many times between steps.
    auto it = records_.find(&object);
    if (it != records_.end() && it->second->object.get() == &object)
        movedByGame_.push_back(it->second->body);
}

// Only the objects that game code moved, and in the order their bodies were
// made, whatever order the moves came in, so that a run plays out the same
// each time.
void ScenePhysics::followMovedObjects()
{
    for (BodyId id : unattended_)
        movedByGame_.push_back(id);
    // With 7, 3 and 7 queued, bodies 3 and 7 are each handled once, in that order.
    std::sort(movedByGame_.begin(), movedByGame_.end());
    movedByGame_.erase(std::unique(movedByGame_.begin(), movedByGame_.end()), movedByGame_.end());
    const std::vector<BodyId> moved = std::move(movedByGame_);
    movedByGame_.clear();
    for (BodyId id : moved) {
        auto it = byBody_.find(id);
        if (it == byBody_.end())
            continue;
        Record* record = it->second;
        const GameObject* found = record->object.get();
        if (found == nullptr)
            continue;
        const GameObject& object = *found;
        // An unattended object is queued at every step, so the version tells whether it has
        // changed since its last sync.
        if (object.transformVersion() == record->syncedVersion)
            continue;
        record->syncedVersion = object.transformVersion();
        const Vec3 position = object.position();
        world_.moveBody(record->body, {{position.x, position.y}, object.angle()});
    }
}

// An object outside a running scene freed without a destroy call takes its body with it.
void ScenePhysics::dropOrphans()
{
    std::erase_if(unattended_, [&](BodyId id) {
        auto it = byBody_.find(id);
        if (it == byBody_.end())
            return true;
        if (it->second->object)
            return false;
        world_.destroyBody(id);
        // The handle is empty by now and can't give the address, so the key is found by searching
        // for the record. This must come before either map entry is erased.
        const GameObject* key = nullptr;
        for (const auto& [object, record] : records_)
            if (record.get() == it->second)
                key = object;
        byBody_.erase(it);
        records_.erase(key);
        return true;
    });
}

void ScenePhysics::writeBackPoses()
{
    for (const MovedBody& moved : world_.movedBodies()) {
        auto it = byBody_.find(moved.id);
        if (it == byBody_.end())
            continue;
        GameObject* found = it->second->object.get();
        if (found == nullptr)
            continue;
        GameObject& object = *found;
        object.setPoseFromPhysics({moved.pose.position.x, moved.pose.position.y, object.position().z},
                                  moved.pose.angle);
        // An object that moves in two steps of a frame is listed twice here; finishFrame sorts and
        // thins the ids, while solvedNow_ keeps both entries.
        solvedIds_.push_back(moved.id);
        solvedNow_.emplace_back(found);
    }
}

void ScenePhysics::startFrame()
{
    solvedIds_.clear();
    solvedNow_.clear();
}

void ScenePhysics::finishFrame()
{
    ++frames_;
    std::sort(solvedIds_.begin(), solvedIds_.end());
    solvedIds_.erase(std::unique(solvedIds_.begin(), solvedIds_.end()), solvedIds_.end());
    solved_.clear();
    for (BodyId id : solvedIds_)
        if (auto it = byBody_.find(id); it != byBody_.end())
            solved_.push_back(it->second->object);
    solvedNow_.clear();
}

void ScenePhysics::step(float seconds)
{
    if (seconds <= 0.0f)
        return;
    dropOrphans();
    followMovedObjects();
    world_.step(seconds);
    writeBackPoses();
    for (const ContactEvent& e : world_.takeEvents()) {
        auto a = byBody_.find(e.a);
        auto b = byBody_.find(e.b);
        if (a != byBody_.end() && b != byBody_.end())
            events_.push_back({a->second->object, b->second->object, e.trigger});
    }
}

std::vector<PhysicsEvent> ScenePhysics::takeEvents()
{
    std::vector<PhysicsEvent> out;
    out.swap(events_);
    // An object may be freed or marked destroyed between the step and this call, so its events are
    // filtered on the way out.
    std::erase_if(out, [](const PhysicsEvent& e) {
        return !e.a || !e.b || e.a->isDestroyed() || e.b->isDestroyed();
    });
    return out;
}

// Hidden objects count too, as hiding keeps the record.
int ScenePhysics::bodyCount() const { return static_cast<int>(records_.size()); }

}  // namespace cs
