#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Vec3.h"
#include "platform/physics/PhysicsSettings.h"

namespace cs {

// A body of one world; 0 is none. Ids are not reused within a world.
using BodyId = std::uint32_t;

enum class BodyType { Dynamic, Static, Kinematic };

struct Pose {
    Vec2 position;
    float angle = 0.0f;  // radians about z
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
};

// An axis-aligned box in the body's frame; a sensor reports overlaps instead
// of colliding.
struct BoxShape {
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};
    float friction = 0.6f;
    float restitution = 0.0f;
    float density = 1.0f;
    bool isSensor = false;
};

// A contact that began, or a sensor overlap that began, during a step.
struct ContactEvent {
    BodyId a = 0;
    BodyId b = 0;
    bool trigger = false;
};

// A body that moved in the last step, and where it is now.
struct MovedBody {
    BodyId id = 0;
    Pose pose;
};

// The 2D world: bodies made of boxes, their poses, and the contacts that
// begin between them. Events are collected inside the solver and handed out
// after the step, never dispatched from it.
//
// Two things keep a tall tower cheap (see PhysicsSettings): buried bodies
// that have come to rest turn static ("frozen") and turn dynamic again when
// the stack above them shrinks or game code moves them; and a still group of
// bodies sleeps sooner than Box2D would put it to sleep. Neither sends
// contact events of its own: a contact that lasts through a freeze or a thaw
// is not reported again.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;

    // Bodies change only between steps.
    BodyId createBody(const BodyDef& def, const std::vector<BoxShape>& shapes);
    void destroyBody(BodyId id);
    // A disabled body takes no part in the world and keeps its pose.
    void setEnabled(BodyId id, bool enabled);
    // Game code puts the body somewhere: it keeps its velocity and wakes (a
    // frozen body thaws, and so do the frozen bodies on it); a static body
    // wakes the bodies it now overlaps.
    void moveBody(BodyId id, Pose pose);
    void setGravityScale(BodyId id, float scale);

    bool contains(BodyId id) const;
    Pose pose(BodyId id) const;
    // Zero for a disabled, frozen or unknown body.
    Vec2 velocity(BodyId id) const;
    // Enabled, not static or frozen, and not asleep.
    bool isAwake(BodyId id) const;
    bool isFrozen(BodyId id) const;

    // One fixed step of the given length, solved in settings().subSteps slices.
    void step(float seconds);
    // The bodies that moved in the last step: awake, enabled, not static.
    const std::vector<MovedBody>& movedBodies() const;
    // The events queued since the last call; none names a destroyed body.
    std::vector<ContactEvent> takeEvents();

    int bodyCount() const;
    int awakeBodyCount() const;
    // Bodies the steps have looked at so far, summed over the world's life
    // (Box2D's own walks aside).
    std::uint64_t bodiesVisited() const;
    int frozenBodyCount() const;
    // Bodies Box2D itself holds: frozen crates deep under the freezing window
    // share one.
    int solverBodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cs
