#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Complete here: as<T>() takes the typeid of a component, which the
// compilers that check a template when it is read (clang) need whole.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/base/Vec3.h"

namespace cs {

class Runtime;

// A node of a scene: name, tag, active flag, position, children, components.
// Objects of a loaded scene are "live" and take part in hooks, physics and
// drawing; template trees are not live and only serve as originals for copies.
class GameObject : public Lived {
public:
    explicit GameObject(std::string name = "Object");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return active_; }
    // Activating an object starts its pending creation hooks and its sound
    // sources that play on activation; deactivating stops them.
    void setActive(bool on);
    // Active itself and all parents, live, and not destroyed.
    bool isVisible() const;
    bool isLive() const { return runtime_ != nullptr && live_; }
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(const std::string& childName) const;
    GameObject& addChild(std::unique_ptr<GameObject> child);
    GameObject& addChild(std::string childName);

    // World position (parent world position plus local offset; no rotation or scale).
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localPosition() const { return local_; }
    void setLocalPosition(Vec3 local);
    // Rotation about z in radians, from physics; drawing uses it.
    float angle() const { return angle_; }
    void setAngle(float radians);
    // Changes whenever game code moves the object, so physics knows to follow.
    unsigned transformVersion() const { return transformVersion_; }
    // Physics writes the solved pose back without counting it as a move.
    void setPoseFromPhysics(Vec3 world, float radians);

    template <class T>
    T* get() const
    {
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const
    {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get()))
                out.push_back(t);
        return out;
    }
    // The component as a T, or null. A class that nothing derives from (final)
    // is matched by its exact type: every frame asks objects for their
    // sprites, bodies and scripts many times over, and a dynamic_cast that
    // misses walks the class tree each time.
    template <class T>
    static T* as(Component* c)
    {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Runtime* runtime() const { return runtime_; }

    // Deep copy of this tree, not yet attached anywhere; references inside
    // the tree point at the copies.
    std::unique_ptr<GameObject> cloneTree() const;

private:
    friend class Runtime;
    friend class Scene;
    friend class ScenePhysics;
    void cloneInto(GameObject& copy, class CopyMap& map) const;
    void remapTree(const class CopyMap& map);
    void markDestroyed();

    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    bool awoken_ = false;
    bool shown_ = false;  // its components have been told it is visible
    // It has a body in the physics world, which must hear of its moves. Most
    // objects that move (the camera, the HUD under it, clouds) have none.
    bool inPhysics_ = false;
    GameObject* parent_ = nullptr;
    Runtime* runtime_ = nullptr;
    Vec3 local_;
    float angle_ = 0.0f;
    unsigned transformVersion_ = 0;
    std::uint64_t topOrder_ = 0;  // a top-level object of the scene: when it joined, for the hook order
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cs
