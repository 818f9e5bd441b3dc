/*
 * Keeps flat lists of a scene's cameras, sprites and UI components, so that drawing need not walk
 * the object tree. A recursive walk rebuilds them when the scene root or its version changes, so
 * refresh() must come before the queries. Entries are handles, and camera state and sprite order
 * are read again at each query.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

namespace {

bool drawnBefore(const DrawList::SpriteEntry& a, const DrawList::SpriteEntry& b)
{
    // Tree indexes are unique, so ties have one outcome even in an unstable sort: orders 5, 0, 5
    // at indexes 0, 1, 2 are drawn as 1, 0, 2.
    return a.order != b.order ? a.order < b.order : a.treeIndex < b.treeIndex;
}

}  // namespace

void DrawList::refresh(Runtime& runtime)
{
    GameObject& root = runtime.sceneRoot();
    if (root_.get() == &root && version_ == runtime.sceneVersion())
        return;
    root_ = Handle<GameObject>(&root);
    version_ = runtime.sceneVersion();
    // Cleared, not freed: a remake of a scene of the same size allocates nothing.
    cameras_.clear();
    sprites_.clear();
    ui_.clear();
    for (const auto& child : root.children())
        collect(*child);
}

// Depth-first in tree order, as the runtime walks its live scene.
void DrawList::collect(const GameObject& object)
{
    // A destroyed object adds nothing itself, but its children are still visited.
    if (!object.isDestroyed()) {
        if (auto* camera = object.get<Camera>())
            cameras_.emplace_back(camera);
        for (const auto& component : object.components()) {
            Component* c = component.get();
            if (auto* sprite = dynamic_cast<Sprite*>(c))
                sprites_.push_back({Handle<Sprite>(sprite), sprites_.size(), sprite->order});
            if (dynamic_cast<Image*>(c) != nullptr)
                ui_.push_back({Handle<Component>(c), UiKind::Image});
            else if (dynamic_cast<Button*>(c) != nullptr)
                ui_.push_back({Handle<Component>(c), UiKind::Button});
            else if (dynamic_cast<Text*>(c) != nullptr)
                ui_.push_back({Handle<Component>(c), UiKind::Text});
        }
    }
    for (const auto& child : object.children())
        collect(*child);
}

Camera* DrawList::camera() const
{
    // The first enabled camera in tree order with a visible owner wins; null when there is none.
    for (const auto& handle : cameras_) {
        Camera* camera = handle.get();
        if (camera != nullptr && camera->enabled() && camera->owner()->isVisible())
            return camera;
    }
    return nullptr;
}

// An entry whose sprite is gone stays listed with its last order, so callers must check the
// handle.
const std::vector<DrawList::SpriteEntry>& DrawList::spritesByOrder()
{
    // Orders may change between draws; std::sort needs no buffer, unlike a stable sort.
    for (auto& entry : sprites_)
        if (const Sprite* sprite = entry.sprite.get())
            entry.order = sprite->order;
    if (!std::is_sorted(sprites_.begin(), sprites_.end(), drawnBefore))
        std::sort(sprites_.begin(), sprites_.end(), drawnBefore);
    return sprites_;
}

}  // namespace cs
