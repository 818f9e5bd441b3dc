#pragma once

#include <memory>
#include <string>

#include "platform/core/CopyMap.h"
#include "platform/core/Handle.h"

namespace cs {

class GameObject;
class Runtime;
struct ClassInfo;

// Something attached to an object: a built-in kind (body, collider, sound,
// camera, sprite, label, button, image) or a game behaviour.
class Component : public Lived {
public:
    Component() = default;
    // A copy belongs to no object yet and starts its lifecycle afresh.
    Component(const Component& other) : Lived(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* owner() const { return owner_; }
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object visible in a live scene.
    bool isActiveAndEnabled() const;

    virtual const ClassInfo& classInfo() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    // Points references into a copied tree at the copies. The default walks
    // the described reference fields.
    virtual void remapReferences(const CopyMap& map);
    // What is wrong with the values level data gave (non-positive sizes and
    // the like), or "".
    virtual std::string validate() const { return {}; }

    // Called when the object becomes visible / stops being visible, and when
    // the enabled flag changes on a visible object.
    virtual void onShown() {}
    virtual void onHidden() {}
    virtual void onEnabledChanged() {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
};

// Gives a component class its clone and its self-description in one line:
//   class Checkpoint : public Described<Checkpoint, Behaviour> { ... };
template <class Derived, class Base>
class Described : public Base {
public:
    const ClassInfo& classInfo() const override;
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace cs
