/*
 * Builds, moves, copies and marks the objects of a scene tree. Each object owns its children and
 * components and keeps a plain pointer back to its parent, from which world position and
 * visibility are worked out on demand. Activation, moves made by game code and new components are
 * reported to the Runtime only by live objects. Copying takes two passes that share one CopyMap:
 * the first builds the copies, the second redirects references.
 */
#include "platform/core/GameObject.h"

#include <cassert>

#include "platform/core/Component.h"
#include "platform/core/Components.h"
#include "platform/core/CopyMap.h"
#include "platform/core/Runtime.h"

namespace cs {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject()
{
    // The members are still whole in the destructor body, so the runtime hears of the object
    // before its components and children are freed.
    if (runtime_ != nullptr && live_)
        runtime_->objectFreed(*this);
}

void GameObject::setActive(bool on)
{
    if (active_ == on)
        return;
    // Read before the flag changes, because the runtime is given the old state; under an inactive
    // parent it is false both before and after.
    const bool wasVisible = isVisible();
    active_ = on;
    if (isLive())
        runtime_->visibilityChanged(*this, wasVisible);
}

bool GameObject::isVisible() const
{
    if (!isLive() || destroyed_)
        return false;
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (!o->active_)
            return false;
    return true;
}

GameObject* GameObject::child(const std::string& childName) const
{
    for (const auto& c : children_)
        if (c->name_ == childName)
            return c.get();
    return nullptr;
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child)
{
    assert(child && child->parent_ == nullptr && "an object can have only one parent");
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

GameObject& GameObject::addChild(std::string childName)
{
    return addChild(std::make_unique<GameObject>(std::move(childName)));
}

Vec3 GameObject::position() const
{
    return parent_ ? parent_->position() + local_ : local_;
}

void GameObject::setPosition(Vec3 world)
{
    // World (12, 1, 0) under a parent at (10, 0, 0) is stored as (2, 1, 0).
    setLocalPosition(parent_ ? world - parent_->position() : world);
}

// Each child is given its own unchanged offset again, which raises its version and reports its
// body, down through the whole subtree.
void GameObject::setLocalPosition(Vec3 local)
{
    local_ = local;
    ++transformVersion_;
    if (inPhysics_ && isLive())
        runtime_->objectMoved(*this);
    // Children move with their parent, so physics must follow them too.
    for (auto& c : children_)
        c->setLocalPosition(c->local_);
}

void GameObject::setAngle(float radians)
{
    angle_ = radians;
    ++transformVersion_;
    if (inPhysics_ && isLive())
        runtime_->objectMoved(*this);
}

void GameObject::setPoseFromPhysics(Vec3 world, float radians)
{
    local_ = parent_ ? world - parent_->position() : world;
    angle_ = radians;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c)
{
    assert(c && c->owner_ == nullptr && "a component belongs to one object");
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (isLive()) {
        runtime_->componentsChanged(*this);
        if (auto* camera = dynamic_cast<Camera*>(components_.back().get()))
            runtime_->cameraShown(*camera);
        if (auto* button = dynamic_cast<Button*>(components_.back().get()))
            runtime_->buttonShown(*button);
    }
    return *components_.back();
}

std::unique_ptr<GameObject> GameObject::cloneTree() const
{
    auto copy = std::make_unique<GameObject>(name_);
    CopyMap map;
    cloneInto(*copy, map);
    // Waits until the whole tree is copied: a component may refer to an object in a later branch,
    // which the map does not hold before then.
    copy->remapTree(map);
    return copy;
}

void GameObject::cloneInto(GameObject& copy, CopyMap& map) const
{
    map.add(this, &copy);
    copy.name_ = name_;
    copy.tag_ = tag_;
    copy.active_ = active_;
    copy.local_ = local_;
    copy.angle_ = angle_;
    for (const auto& c : components_) {
        Component& cc = copy.addComponent(c->clone());
        map.add(c.get(), &cc);
    }
    for (const auto& child : children_) {
        auto childCopy = std::make_unique<GameObject>(child->name_);
        child->cloneInto(*childCopy, map);
        copy.addChild(std::move(childCopy));
    }
}

void GameObject::remapTree(const CopyMap& map)
{
    for (auto& c : components_)
        c->remapReferences(map);
    for (auto& child : children_)
        child->remapTree(map);
}

void GameObject::markDestroyed()
{
    destroyed_ = true;
    // isVisible() tests this flag on the object itself and not on its parents, so it must reach
    // each descendant.
    for (auto& child : children_)
        child->markDestroyed();
}

}  // namespace cs
