#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace cs {

class GameObject;
class Input;
class Log;
class Random;
class SettingsStore;

// A game behaviour: a component with lifecycle hooks and physics event handlers.
//
// Hook order (kept by a test):
//   awake     when the object becomes live: at scene load for every visible
//             object (all of them before any start), at once for a copy made
//             during play, on first activation for one created hidden;
//   start     once, before the first update, while visible and enabled;
//   update    every frame while visible and enabled;
//   onContact / onTrigger after each physics step, naming the other object.
class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy starts its lifecycle afresh.
    Behaviour(const Behaviour& other) : Component(other) {}

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onContact(GameObject& /*other*/) {}
    virtual void onTrigger(GameObject& /*other*/) {}

    bool started() const { return started_; }
    // Whether its update hook runs; see setUpdating.
    bool updating() const { return updating_; }

protected:
    // Delayed self-call of one of this class's own operations, in game seconds.
    void invoke(const std::string& operation, float delaySeconds);
    // Cancels every pending call of that name on this behaviour.
    void cancelInvoke(const std::string& operation);

    // Seconds since the previous frame, scaled by the time scale.
    float deltaTime() const;
    const Input& input() const;
    SettingsStore& store() const;
    Random& random() const;
    Log& log() const;
    // Copy of a template; the copy is live at once (its awake runs before this returns).
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr) const;
    void destroy(GameObject& object) const;
    // A behaviour with nothing more to do each frame leaves the update hooks
    // (and comes back with true): a tower of a thousand settled crates then
    // costs the frame nothing. Start, events and delayed calls still reach it.
    void setUpdating(bool on);

private:
    friend class Runtime;
    bool started_ = false;
    bool updating_ = true;
};

}  // namespace cs
