#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/physics/Physics.h"

namespace cs {

// A contact that began, or a trigger overlap that began, during a step,
// naming the two objects.
struct PhysicsEvent {
    Handle<GameObject> a;
    Handle<GameObject> b;
    bool trigger = false;
};

// The scene's objects in the physics world. Objects with a Body or
// BoxCollider component take part while they are visible; a collider without
// a body is static. Before a step it hands the world the moves game code
// made, after it copies the solved poses back to the objects, and it turns
// the world's events into events between objects.
class ScenePhysics {
public:
    explicit ScenePhysics(const PhysicsSettings& settings = {});
    ~ScenePhysics();
    ScenePhysics(const ScenePhysics&) = delete;
    ScenePhysics& operator=(const ScenePhysics&) = delete;

    PhysicsWorld& world() { return world_; }
    const PhysicsSettings& settings() const { return world_.settings(); }

    // Visibility changes of an object that carries a Body or BoxCollider.
    void objectShown(GameObject& object);
    void objectHidden(GameObject& object);
    // Before the object is freed.
    void objectDestroyed(GameObject& object);
    // Game code moved the object: the next step hands its new pose to the world.
    void objectMoved(const GameObject& object);

    // One fixed step: follows objects that game code moved, solves, writes
    // poses of moving bodies back, and queues begin events.
    void step(float seconds);
    std::vector<PhysicsEvent> takeEvents();

    // Around the steps of one frame: afterwards solvedLastFrame holds the
    // objects whose pose those steps solved, in the order their bodies were
    // made, each once.
    void startFrame();
    void finishFrame();
    const std::vector<Handle<GameObject>>& solvedLastFrame() const { return solved_; }
    // Those solved so far in the frame under way (its events come between its steps).
    const std::vector<Handle<GameObject>>& solvedThisFrame() const { return solvedNow_; }
    // Moves on with each finishFrame: a reader that looked at solvedLastFrame
    // at one count need not look again before it changes.
    std::uint64_t frameCount() const { return frames_; }

    int bodyCount() const;

private:
    struct Record {
        Handle<GameObject> object;
        BodyId body = 0;
        unsigned syncedVersion = 0;
    };

    Record* find(const GameObject& object);
    Record& create(GameObject& object);
    void destroy(const GameObject& object);
    void followMovedObjects();
    void dropOrphans();
    void writeBackPoses();
    static void unlink(GameObject& object);

    PhysicsWorld world_;
    std::unordered_map<const GameObject*, std::unique_ptr<Record>> records_;
    // In the order the bodies were made: moves reach the world in that order,
    // whatever the objects' addresses, so that a run plays out the same each time.
    std::map<BodyId, Record*> byBody_;
    std::vector<PhysicsEvent> events_;
    std::vector<BodyId> movedByGame_;  // bodies of objects game code moved since the last step
    // Bodies of objects outside a running scene (a world driven by hand, as
    // tests drive it): nobody tells us of their moves or their end, so each
    // step looks at them.
    std::vector<BodyId> unattended_;
    std::vector<Handle<GameObject>> solved_;
    std::vector<BodyId> solvedIds_;
    std::vector<Handle<GameObject>> solvedNow_;
    std::uint64_t frames_ = 0;
};

}  // namespace cs
