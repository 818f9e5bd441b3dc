#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <unordered_map>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"

namespace cs {

namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

b2BodyType toB2(Body::Type type)
{
    switch (type) {
    case Body::Type::Static:
        return b2_staticBody;
    case Body::Type::Kinematic:
        return b2_kinematicBody;
    case Body::Type::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

b2Body* nativeBody(const Body& body) { return static_cast<b2Body*>(body.native.value); }

// Wakes every dynamic body whose shapes overlap the given box. Box2D leaves a
// contact alone while its dynamic side sleeps and the other side is static,
// so a static trigger that game code moves onto a resting crate would never
// report it otherwise.
class WakeOverlapping : public b2QueryCallback {
public:
    explicit WakeOverlapping(const b2AABB& area) : area_(area) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        b2Body* body = fixture->GetBody();
        if (body->GetType() == b2_dynamicBody && b2TestOverlap(area_, fixture->GetAABB(0)))
            body->SetAwake(true);
        return true;
    }

private:
    b2AABB area_;
};

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener {
    // One object taking part; Box2D's user data points here.
    struct Record {
        Handle<GameObject> object;
        b2Body* body = nullptr;
        unsigned syncedVersion = 0;
    };

    explicit Impl(const PhysicsSettings& s) : settings(s), world(toB2(s.gravity))
    {
        world.SetContactListener(this);
        world.SetAllowSleeping(s.allowSleeping);
    }

    ~Impl() override
    {
        // The world frees its bodies; objects that outlive it must not keep pointers into it.
        for (auto& [key, record] : records)
            if (GameObject* object = record->object.get())
                forgetNative(*object);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The record of this very object; a record left behind by a freed object
    // whose address was reused is dropped.
    Record* find(const GameObject& object)
    {
        auto it = records.find(&object);
        if (it == records.end())
            return nullptr;
        if (it->second->object.get() != &object) {
            world.DestroyBody(it->second->body);
            records.erase(it);
            return nullptr;
        }
        return it->second.get();
    }

    Record& create(GameObject& object)
    {
        auto record = std::make_unique<Record>();
        record->object = &object;
        record->syncedVersion = object.transformVersion();

        Body* body = object.get<Body>();
        const Vec3 position = object.position();
        b2BodyDef def;
        def.type = body != nullptr ? toB2(body->bodyType()) : b2_staticBody;
        def.position.Set(position.x, position.y);
        def.angle = object.angle();
        def.gravityScale = body != nullptr ? body->gravityScale() : 1.0f;
        def.fixedRotation = body != nullptr && body->fixedRotation;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(record.get());
        record->body = world.CreateBody(&def);

        for (BoxCollider* collider : object.getAll<BoxCollider>())
            collider->native = addFixture(*record, *collider);
        if (body != nullptr)
            body->native = record->body;

        Record& result = *record;
        records[&object] = std::move(record);
        return result;
    }

    static b2Fixture* addFixture(Record& record, const BoxCollider& collider)
    {
        b2PolygonShape shape;
        shape.SetAsBox(collider.size.x * 0.5f, collider.size.y * 0.5f, toB2(collider.offset), 0.0f);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = collider.friction;
        def.restitution = collider.restitution;
        def.density = collider.density;
        def.isSensor = collider.isTrigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
        return record.body->CreateFixture(&def);
    }

    static void forgetNative(GameObject& object)
    {
        if (Body* body = object.get<Body>())
            body->native = nullptr;
        for (BoxCollider* collider : object.getAll<BoxCollider>())
            collider->native = nullptr;
    }

    void destroy(GameObject& object)
    {
        auto it = records.find(&object);
        if (it == records.end())
            return;
        world.DestroyBody(it->second->body);
        records.erase(it);
        forgetNative(object);
        std::erase_if(events, [&](const PhysicsEvent& e) { return e.a.get() == &object || e.b.get() == &object; });
    }

    // Objects whose handle died without a destroy call take their bodies with them.
    void dropOrphans()
    {
        std::erase_if(records, [&](auto& entry) {
            if (entry.second->object)
                return false;
            world.DestroyBody(entry.second->body);
            return true;
        });
    }

    void followMovedObjects()
    {
        for (auto& [key, record] : records) {
            GameObject& object = *record->object;
            if (object.transformVersion() == record->syncedVersion)
                continue;
            record->syncedVersion = object.transformVersion();
            const Vec3 position = object.position();
            // SetTransform keeps the velocity, so a box the game carries keeps its motion.
            b2Body& body = *record->body;
            body.SetTransform({position.x, position.y}, object.angle());
            if (body.GetType() == b2_staticBody)
                wakeOverlapping(body);
            else
                body.SetAwake(true);
        }
    }

    void wakeOverlapping(const b2Body& body)
    {
        if (!body.IsEnabled())
            return;  // a hidden body has no place in the broad phase to ask about
        for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
            WakeOverlapping wake(f->GetAABB(0));
            world.QueryAABB(&wake, f->GetAABB(0));
        }
    }

    void solve(float seconds)
    {
        const int subSteps = std::max(1, settings.subSteps);
        const float slice = seconds / static_cast<float>(subSteps);
        for (int i = 0; i < subSteps; ++i)
            world.Step(slice, settings.velocityIterations, settings.positionIterations);
    }

    void writeBackPoses()
    {
        for (auto& [key, record] : records) {
            const b2Body& body = *record->body;
            if (body.GetType() == b2_staticBody || !body.IsEnabled() || !body.IsAwake())
                continue;
            GameObject& object = *record->object;
            const b2Vec2 p = body.GetPosition();
            object.setPoseFromPhysics({p.x, p.y, object.position().z}, body.GetAngle());
        }
    }

    void BeginContact(b2Contact* contact) override
    {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        auto* recordA = reinterpret_cast<Record*>(a->GetUserData().pointer);
        auto* recordB = reinterpret_cast<Record*>(b->GetUserData().pointer);
        events.push_back({recordA->object, recordB->object, a->IsSensor() || b->IsSensor()});
    }

    PhysicsSettings settings;
    b2World world;
    std::unordered_map<const GameObject*, std::unique_ptr<Record>> records;
    std::vector<PhysicsEvent> events;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::objectShown(GameObject& object)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    if (object.get<Body>() == nullptr && object.get<BoxCollider>() == nullptr)
        return;
    Impl::Record* record = impl_->find(object);
    if (record == nullptr)
        record = &impl_->create(object);
    record->body->SetEnabled(true);
}

void PhysicsWorld::objectHidden(GameObject& object)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    if (Impl::Record* record = impl_->find(object))
        record->body->SetEnabled(false);
}

void PhysicsWorld::objectDestroyed(GameObject& object)
{
    assert(!impl_->world.IsLocked() && "bodies change only between steps");
    impl_->destroy(object);
}

void PhysicsWorld::step(float seconds)
{
    if (seconds <= 0.0f)
        return;
    impl_->dropOrphans();
    impl_->followMovedObjects();
    impl_->solve(seconds);
    impl_->writeBackPoses();
}

std::vector<PhysicsEvent> PhysicsWorld::takeEvents()
{
    std::vector<PhysicsEvent> out;
    out.swap(impl_->events);
    std::erase_if(out, [](const PhysicsEvent& e) {
        return !e.a || !e.b || e.a->isDestroyed() || e.b->isDestroyed();
    });
    return out;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->records.size()); }

// ---- the runtime side of Body

void Body::setGravityScale(float scale)
{
    gravityScale_ = scale;
    if (b2Body* body = nativeBody(*this)) {
        body->SetGravityScale(scale);
        body->SetAwake(true);
    }
}

Body::Type Body::bodyType() const
{
    if (type == "static")
        return Type::Static;
    if (type == "kinematic")
        return Type::Kinematic;
    return Type::Dynamic;
}

Vec2 Body::velocity() const
{
    const b2Body* body = nativeBody(*this);
    if (body == nullptr || !body->IsEnabled())
        return {};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

bool Body::awakeInPhysics() const
{
    const b2Body* body = nativeBody(*this);
    return body != nullptr && body->IsEnabled() && body->IsAwake();
}

}  // namespace cs
