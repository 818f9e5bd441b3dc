#pragma once

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/base/Vec3.h"

namespace cs {

class GameObject;

// Solver settings. The defaults keep towers of 1x1 crates standing: with
// Box2D's usual 8 velocity and 3 position iterations and one step per frame,
// a straight column of dropped crates falls over by itself at about 15. Each
// fixed step is solved as subSteps equal slices, and every slice runs many
// velocity iterations, so that the impact of a crate dropped on a tall stack
// reaches the platform within the slice instead of shoving the crates under
// it sideways (measured by bench/towers_bench.cpp).
struct PhysicsSettings {
    Vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 120;
    int positionIterations = 40;
    int subSteps = 4;
    bool allowSleeping = true;
};

// A contact that began, or a trigger overlap that began, during a step.
struct PhysicsEvent {
    Handle<GameObject> a;
    Handle<GameObject> b;
    bool trigger = false;
};

// The 2D world. Objects with a Body or BoxCollider component take part while
// they are visible; a collider without a body is static. Events are collected
// inside the solver and handed out after the step, never dispatched from it.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const;

    // Visibility changes of an object that carries a Body or BoxCollider.
    void objectShown(GameObject& object);
    void objectHidden(GameObject& object);
    // Before the object is freed.
    void objectDestroyed(GameObject& object);

    // One fixed step: follows objects that game code moved, solves, writes
    // poses of moving bodies back, and queues begin events.
    void step(float seconds);
    std::vector<PhysicsEvent> takeEvents();

    int bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cs
