#pragma once

// The built-in component kinds that level data can attach to objects.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/base/NotCopied.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Physics.h"
#include "platform/base/Vec3.h"

namespace cs {

// 2D rigid body. Its colliders are the BoxCollider components of the same object.
class Body final : public Described<Body, Component> {
public:
    using Type = BodyType;

    std::string type = "dynamic";  // "dynamic", "static" or "kinematic"
    bool fixedRotation = false;

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    Type bodyType() const;
    // Zero while the object takes no part in physics.
    Vec2 velocity() const;
    bool awakeInPhysics() const;
    // Resting as ground at the bottom of a tall stack (see PhysicsWorld).
    bool frozenInPhysics() const;

    std::string validate() const override;
    static void describe(Describe<Body>& d);

private:
    friend class ScenePhysics;  // links the component to its body while the object takes part
    float gravityScale_ = 1.0f;
    NotCopied<PhysicsWorld*> world_;
    NotCopied<BodyId> id_;
};

// Axis-aligned box shape in the object's frame; a trigger reports overlaps
// instead of colliding.
class BoxCollider final : public Described<BoxCollider, Component> {
public:
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};
    bool isTrigger = false;
    float friction = 0.6f;
    float restitution = 0.0f;
    float density = 1.0f;

    std::string validate() const override;
    static void describe(Describe<BoxCollider>& d);
};

// Plays one clip. With playOnAwake set it starts whenever its object becomes
// visible or it is switched on while visible, and stops when hidden.
class SoundSource final : public Described<SoundSource, Component> {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1.0f;

    // Plays from the start of the clip (a clip still playing starts over).
    void play();
    void stop();
    bool isPlaying() const;
    // Times play has started the clip; tests and the log read it.
    int playCount() const { return playCount_; }
    // Looping sources are music; the runtime's music and sound switches say
    // whether this one is heard.
    bool isMusic() const { return loop; }
    float heardVolume() const;
    // Gives a playing clip the loudness the switches now allow.
    void refreshVolume();
    int voice() const { return voice_.value; }
    // Whether the last play() found nothing to play (its file not there yet)
    // and nothing has stopped it since.
    bool missedClip() const { return missedClip_.value; }

    void onShown() override;
    void onHidden() override;
    void onEnabledChanged() override;
    std::string validate() const override;
    static void describe(Describe<SoundSource>& d);

private:
    NotCopied<int, -1> voice_;
    NotCopied<int> playCount_;
    NotCopied<bool> missedClip_;
};

// Orthographic camera: size is half the view height in world units.
class Camera final : public Described<Camera, Component> {
public:
    float size = 6.0f;
    Color background{120, 190, 235, 255};
    std::string backdrop;  // a picture that fills the view behind everything, e.g. the sky

    std::string validate() const override;
    static void describe(Describe<Camera>& d);
    // The runtime keeps the cameras it shows, so that finding the main one
    // costs no walk over the scene.
    void onShown() override;
};

// A picture in the world, centred on its object, drawn through the camera.
class Sprite final : public Described<Sprite, Component> {
public:
    std::string picture;  // asset name, e.g. "crate01.png"; empty draws a plain rectangle
    Color color{255, 255, 255, 255};
    Vec2 size{1.0f, 1.0f};
    int order = 0;  // lower draws first

    std::string validate() const override;
    static void describe(Describe<Sprite>& d);
};

// Screen-space elements. Their object's position is in pixels of the
// reference canvas (Canvas.h), origin top-left, y down; position is the centre.
class Image final : public Described<Image, Component> {
public:
    std::string picture;
    Color color{255, 255, 255, 255};
    Vec2 size{100.0f, 100.0f};

    std::string validate() const override;
    static void describe(Describe<Image>& d);
};

class Text final : public Described<Text, Component> {
public:
    std::string text;
    int fontSize = 32;
    Color color{255, 255, 255, 255};
    std::string align = "center";  // "left", "center" or "right" within its box
    Vec2 size{300.0f, 60.0f};
    bool bold = true;

    void setText(std::string t) { text = std::move(t); }
    std::string validate() const override;
    static void describe(Describe<Text>& d);
};

// One click binding from level data: an operation of a component on an object.
struct ClickBinding {
    Handle<GameObject> target;
    std::string className;
    std::string operation;
    std::string argument;
};

// Fires its bindings on press and release inside it, only while visible and interactable.
class Button final : public Described<Button, Component> {
public:
    Vec2 size{200.0f, 80.0f};
    bool interactable = true;
    std::string picture = "button.png";
    Color color{255, 255, 255, 255};
    std::vector<ClickBinding> onClick;
    // Whether the keyboard and the pad walk to it; off for a button that has
    // a key of its own and must not catch Enter or A meant for the game (a
    // level's pause button: P or Start).
    bool focusable = true;

    // Handlers that game code adds at run time, after those of level data.
    void addClickHandler(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    // Runs every binding and handler (callers check visibility and interactable).
    void click();
    bool contains(Vec2 canvasPoint) const;
    // It does something when clicked (a panel's dimmer only catches taps).
    bool hasAction() const { return !onClick.empty() || !handlers_.empty(); }

    void remapReferences(const CopyMap& map) override;
    std::string validate() const override;
    static void describe(Describe<Button>& d);
    // The runtime keeps the buttons it shows, so that finding the one under
    // a tap, or those the focus walks, costs no walk over the scene.
    void onShown() override;

private:
    std::vector<std::function<void()>> handlers_;
};

// Level data references may be unset: these act on what is set and skip the rest.
// Plays the SoundSource of the object from the start of its clip.
void playSoundOf(const Handle<GameObject>& holder);
void setActiveOf(const Handle<GameObject>& object, bool on);
void setTextOf(const Handle<Text>& label, const std::string& text);

}  // namespace cs
