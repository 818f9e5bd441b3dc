/*
 * Passes a behaviour's requests on to the runtime of its owner's scene, naming the behaviour
 * itself for delayed calls. Every call but setUpdating needs a live runtime, which
 * Component::runtime asserts.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Runtime.h"

namespace cs {

void Behaviour::invoke(const std::string& operation, float delaySeconds)
{
    runtime().invoke(*this, operation, delaySeconds);
}

void Behaviour::cancelInvoke(const std::string& operation) { runtime().cancelInvoke(*this, operation); }

float Behaviour::deltaTime() const { return runtime().deltaTime(); }

const Input& Behaviour::input() const { return runtime().input(); }

SettingsStore& Behaviour::store() const { return runtime().store(); }

Random& Behaviour::random() const { return runtime().random(); }

Log& Behaviour::log() const { return runtime().log(); }

GameObject* Behaviour::instantiate(const GameObject& original, GameObject* parent) const
{
    return runtime().instantiate(original, parent);
}

void Behaviour::destroy(GameObject& object) const { runtime().destroy(object); }

void Behaviour::setUpdating(bool on)
{
    // Setting the value it already has, even every frame, sends the runtime no notice.
    if (updating_ == on)
        return;
    updating_ = on;
    // Before the object is live only the flag is stored.
    if (owner() != nullptr && owner()->isLive())
        runtime().hooksChanged(*owner());
}

}  // namespace cs
