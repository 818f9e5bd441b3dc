/*
 * Moves the polygon shapes of frozen bodies onto one shared static body, and later gives a crate a
 * static body of its own again. merge() keeps each shape's local form in a MergedBody on the
 * record, which restore() builds from. Both make the new shapes first, then let the ledger move
 * its pairs across, and only then destroy the old shapes, because rehome() reads old and new
 * alike.
 */
#include "platform/physics/Bedrock.h"

#include <cassert>
#include <cstdint>
#include <unordered_map>

namespace cs::physics {

namespace {

// The shared body is made at the origin, unturned, so world coordinates are its local ones.
// Normals are directions and only turn: with the body at (3, 2) and no angle, vertex (1, 0)
// becomes (4, 2) while normal (1, 0) stays.
b2PolygonShape placed(const b2PolygonShape& local, const b2Transform& at)
{
    b2PolygonShape out = local;
    for (int i = 0; i < local.m_count; ++i) {
        out.m_vertices[i] = b2Mul(at, local.m_vertices[i]);
        out.m_normals[i] = b2Mul(at.q, local.m_normals[i]);
    }
    out.m_centroid = b2Mul(at, local.m_centroid);
    return out;
}

// Leaves def.shape for the caller to set. The user data names the crate's record, not the
// bedrock's, so recordOf(fixture) still finds the crate.
b2FixtureDef sameAs(const MergedBody::Shape& shape, BodyRecord& owner)
{
    b2FixtureDef def;
    def.friction = shape.friction;
    def.restitution = shape.restitution;
    def.density = shape.density;
    def.isSensor = shape.isSensor;
    def.filter = shape.filter;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);
    return def;
}

}  // namespace

b2Body& Bedrock::body(b2World& world)
{
    if (body_ == nullptr) {
        record_.declared = BodyType::Static;
        b2BodyDef def;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record_);
        body_ = world.CreateBody(&def);
        record_.body = body_;
    }
    return *body_;
}

bool Bedrock::mayMerge(const BodyRecord& record, const ContactLedger& ledger)
{
    if (record.merged || !record.frozen || !record.enabled || record.body->GetType() != b2_staticBody)
        return false;
    // merge() casts each shape to a polygon unchecked, so a single shape of another type rules the
    // body out.
    for (const b2Fixture* f = record.body->GetFixtureList(); f != nullptr; f = f->GetNext())
        if (f->GetShape()->GetType() != b2Shape::e_polygon)
            return false;
    // Pairs between two static bodies are ones Box2D keeps no contact for, so
    // moving them onto other shapes cannot leave one that Box2D ends unseen.
    bool allStatic = true;
    ledger.forEachPairOf(*record.body, [&](const b2Fixture&, const b2Fixture& other) {
        allStatic = allStatic && other.GetBody()->GetType() == b2_staticBody;
    });
    return allStatic;
}

bool Bedrock::merge(BodyRecord& record, b2World& world, ContactLedger& ledger)
{
    if (!mayMerge(record, ledger))
        return false;
    b2Body& rock = body(world);
    b2Body& own = *record.body;
    auto kept = std::make_unique<MergedBody>();
    kept->transform = own.GetTransform();
    kept->angle = own.GetAngle();
    kept->gravityScale = own.GetGravityScale();
    kept->fixedRotation = own.IsFixedRotation();
    std::unordered_map<const b2Fixture*, const b2Fixture*> onto;
    for (b2Fixture* f = own.GetFixtureList(); f != nullptr; f = f->GetNext()) {
        MergedBody::Shape shape;
        shape.local = *static_cast<const b2PolygonShape*>(f->GetShape());
        shape.friction = f->GetFriction();
        shape.restitution = f->GetRestitution();
        shape.density = f->GetDensity();
        shape.isSensor = f->IsSensor();
        shape.filter = f->GetFilterData();
        const b2PolygonShape where = placed(shape.local, kept->transform);
        b2FixtureDef def = sameAs(shape, record);
        def.shape = &where;
        shape.onBedrock = rock.CreateFixture(&def);
        onto[f] = shape.onBedrock;
        kept->shapes.push_back(shape);
    }
    // From here no pair names the old shapes, so destroying their body ends nothing in the ledger.
    ledger.rehome(own, onto);
    world.DestroyBody(&own);
    record.body = &rock;
    record.merged = std::move(kept);
    return true;
}

void Bedrock::restore(BodyRecord& record, b2World& world, ContactLedger& ledger)
{
    assert(record.merged != nullptr && record.body == body_);
    const MergedBody& kept = *record.merged;
    b2BodyDef def;
    def.type = b2_staticBody;  // frozen, as it was
    def.position = kept.transform.p;
    def.angle = kept.angle;
    def.gravityScale = kept.gravityScale;
    def.fixedRotation = kept.fixedRotation;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
    b2Body* own = world.CreateBody(&def);
    std::unordered_map<const b2Fixture*, const b2Fixture*> onto;
    for (const MergedBody::Shape& shape : kept.shapes) {
        b2FixtureDef fixture = sameAs(shape, record);
        fixture.shape = &shape.local;
        onto[shape.onBedrock] = own->CreateFixture(&fixture);
    }
    // Pairs of other merged crates are listed under the bedrock too; their shapes are not in the
    // map, so they stay put.
    ledger.rehome(*body_, onto);
    for (const MergedBody::Shape& shape : kept.shapes)
        body_->DestroyFixture(shape.onBedrock);
    record.body = own;
    // Has to come last: kept refers into this object.
    record.merged.reset();
}

}  // namespace cs::physics
