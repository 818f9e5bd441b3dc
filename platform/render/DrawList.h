#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace cs {

class Camera;
class Component;
class GameObject;
class Runtime;
class Sprite;

// What a renderer draws from a runtime's live scene, kept between draws: the
// cameras, the world sprites and the screen-space UI pieces, each in tree
// order. The lists are made again only when the runtime's scene version moves
// (objects made, shown, hidden or destroyed, components added, enabled or
// disabled, another scene), so a draw of a scene that only moves walks no
// tree and allocates nothing.
//
// The lists hold handles: a destroyed object's pieces read as empty until the
// next remake. Visibility and enabled flags are read at draw time.
class DrawList {
public:
    enum class UiKind { Image, Button, Text };
    struct UiPiece {
        Handle<Component> component;
        UiKind kind;
    };
    struct SpriteEntry {
        Handle<Sprite> sprite;
        std::size_t treeIndex = 0;  // place in tree order: ties of order keep it
        int order = 0;              // the sprite's order when last sorted
    };

    // Brings the lists up to date with the runtime's live scene.
    void refresh(Runtime& runtime);

    // The first camera in tree order that is enabled on a visible object (the
    // first camera of each object only), as the runtime's main camera; or null.
    Camera* camera() const;
    // Every sprite, lower order first, ties in tree order; whether each is to
    // be drawn (alive, visible, enabled) is the caller's to check.
    const std::vector<SpriteEntry>& spritesByOrder();
    // The UI pieces (images, buttons, texts) in tree order, and on one object in
    // the order of its components.
    const std::vector<UiPiece>& uiPieces() const { return ui_; }

private:
    void collect(const GameObject& object);

    Handle<GameObject> root_;  // the scene root the lists were made from
    std::uint64_t version_ = 0;
    std::vector<Handle<Camera>> cameras_;
    std::vector<SpriteEntry> sprites_;
    std::vector<UiPiece> ui_;
};

}  // namespace cs
