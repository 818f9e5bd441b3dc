/*
 * Implements the built-in component kinds: each describes its fields under the names level data
 * uses, and validate returns the first problem it finds, or an empty string. A Body passes calls
 * to the physics world while linked to one, a SoundSource drives the audio output through the
 * voice number it was given, and cameras and buttons report to the runtime when shown. A click
 * runs the bindings from level data first, then the handlers added by code.
 */
#include "platform/core/Components.h"

#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/core/Runtime.h"

namespace cs {

namespace {
std::string positiveSize(Vec2 size, const char* what)
{
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return std::string(what) + " must be positive in both directions";
    return "";
}
}  // namespace

// ---- Body

void Body::setGravityScale(float scale)
{
    // The field keeps the value while no world is linked; a linked body changes at once.
    gravityScale_ = scale;
    if (world_.value != nullptr)
        world_.value->setGravityScale(id_, scale);
}

Body::Type Body::bodyType() const
{
    if (type == "static")
        return Type::Static;
    if (type == "kinematic")
        return Type::Kinematic;
    // Text other than the two names above counts as dynamic here, while validate refuses unknown
    // words.
    return Type::Dynamic;
}

Vec2 Body::velocity() const { return world_.value != nullptr ? world_.value->velocity(id_) : Vec2{}; }

bool Body::awakeInPhysics() const { return world_.value != nullptr && world_.value->isAwake(id_); }

bool Body::frozenInPhysics() const { return world_.value != nullptr && world_.value->isFrozen(id_); }

void Body::describe(Describe<Body>& d)
{
    d.name("Body")
        .field("type", &Body::type)
        .field("gravityScale", &Body::gravityScale_)
        .field("fixedRotation", &Body::fixedRotation);
}

std::string Body::validate() const
{
    if (type != "dynamic" && type != "static" && type != "kinematic")
        return "field 'type': expected \"dynamic\", \"static\" or \"kinematic\", not \"" + type + "\"";
    return "";
}

// ---- BoxCollider

void BoxCollider::describe(Describe<BoxCollider>& d)
{
    d.name("BoxCollider")
        .field("size", &BoxCollider::size)
        .field("offset", &BoxCollider::offset)
        .field("isTrigger", &BoxCollider::isTrigger)
        .field("friction", &BoxCollider::friction)
        .field("restitution", &BoxCollider::restitution)
        .field("density", &BoxCollider::density);
}

std::string BoxCollider::validate() const
{
    if (auto err = positiveSize(size, "field 'size'"); !err.empty())
        return err;
    // Zero friction or restitution is accepted, zero density is not.
    if (friction < 0.0f || restitution < 0.0f || !(density > 0.0f))
        return "friction and restitution must not be negative, density must be positive";
    return "";
}

// ---- SoundSource

void SoundSource::describe(Describe<SoundSource>& d)
{
    d.name("SoundSource")
        .field("clip", &SoundSource::clip)
        .field("loop", &SoundSource::loop)
        .field("playOnAwake", &SoundSource::playOnAwake)
        .field("volume", &SoundSource::volume);
}

std::string SoundSource::validate() const
{
    if (volume < 0.0f || volume > 1.0f)
        return "field 'volume': expected a number from 0 to 1";
    return assetNameFault("clip", clip);
}

void SoundSource::play()
{
    if (owner() == nullptr || owner()->runtime() == nullptr)
        return;
    AudioOutput& out = runtime().audio();
    // The old voice must stop before voice_ is overwritten, or its number would be lost and
    // nothing here could stop a looping clip.
    if (voice_.value >= 0)
        out.stop(voice_.value);
    // Counted before the output answers, so a clip that could not play counts too.
    playCount_ = playCount_.value + 1;
    // A source that is switched off still starts, at volume 0, so refreshVolume can make it heard
    // later without starting the clip over.
    voice_ = out.play(clip, loop, heardVolume());
    missedClip_ = voice_.value < 0;
}

float SoundSource::heardVolume() const
{
    if (owner() == nullptr || owner()->runtime() == nullptr)
        return volume;
    // A looping source follows the music switch, any other the sound switch. With volume 0.8 and
    // its switch off the result is 0, and 0.8 again once it is on, because the field itself is
    // left alone.
    const bool on = isMusic() ? runtime().musicOn() : runtime().soundOn();
    return on ? volume : 0.0f;
}

void SoundSource::refreshVolume()
{
    if (voice_.value >= 0 && owner() && owner()->runtime())
        runtime().audio().setVolume(voice_.value, heardVolume());
}

void SoundSource::stop()
{
    if (voice_.value >= 0 && owner() && owner()->runtime())
        runtime().audio().stop(voice_.value);
    // Forgotten even without a runtime, so later calls do not reach a voice this source has given
    // up.
    voice_ = -1;
    missedClip_ = false;
}

bool SoundSource::isPlaying() const
{
    return voice_.value >= 0 && owner() && owner()->runtime() && runtime().audio().isPlaying(voice_.value);
}

void SoundSource::onShown()
{
    // A disabled source stays quiet here; onEnabledChanged starts it if it is switched on while
    // visible.
    if (enabled() && playOnAwake)
        play();
}

void SoundSource::onHidden() { stop(); }

void SoundSource::onEnabledChanged()
{
    // Switching on starts the clip only with playOnAwake set, but switching off stops it however
    // it was started.
    if (enabled() && playOnAwake)
        play();
    else if (!enabled())
        stop();
}

// ---- Camera, Sprite, Image, Text

void Camera::onShown() { runtime().cameraShown(*this); }

// Hiding is not reported in the same way, so ButtonFocus::reachable tests visibility itself.
void Button::onShown() { runtime().buttonShown(*this); }

void Camera::describe(Describe<Camera>& d)
{
    d.name("Camera")
        .field("size", &Camera::size)
        .field("background", &Camera::background)
        .field("backdrop", &Camera::backdrop);
}

std::string Camera::validate() const
{
    if (!(size > 0.0f))
        return "field 'size': the view size must be positive";
    return assetNameFault("backdrop", backdrop);
}

void Sprite::describe(Describe<Sprite>& d)
{
    d.name("Sprite")
        .field("picture", &Sprite::picture)
        .field("color", &Sprite::color)
        .field("size", &Sprite::size)
        .field("order", &Sprite::order);
}

std::string Sprite::validate() const
{
    if (auto err = assetNameFault("picture", picture); !err.empty())
        return err;
    return positiveSize(size, "field 'size'");
}

void Image::describe(Describe<Image>& d)
{
    d.name("Image").field("picture", &Image::picture).field("color", &Image::color).field("size", &Image::size);
}

std::string Image::validate() const
{
    if (auto err = assetNameFault("picture", picture); !err.empty())
        return err;
    return positiveSize(size, "field 'size'");
}

void Text::describe(Describe<Text>& d)
{
    d.name("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("size", &Text::size)
        .field("bold", &Text::bold);
}

std::string Text::validate() const
{
    if (fontSize <= 0 || fontSize > 400)
        return "field 'fontSize': expected 1 to 400 pixels";
    if (align != "left" && align != "center" && align != "right")
        return "field 'align': expected \"left\", \"center\" or \"right\"";
    return positiveSize(size, "field 'size'");
}

// ---- Button

void Button::describe(Describe<Button>& d)
{
    // "onClick" is read by the scene loader itself: it names operations, not values.
    d.name("Button")
        .field("size", &Button::size)
        .field("interactable", &Button::interactable)
        .field("picture", &Button::picture)
        .field("color", &Button::color)
        .field("focusable", &Button::focusable);
}

std::string Button::validate() const
{
    if (auto err = assetNameFault("picture", picture); !err.empty())
        return err;
    return positiveSize(size, "field 'size'");
}

bool Button::contains(Vec2 p) const
{
    if (owner() == nullptr)
        return false;
    Vec3 c = owner()->position();
    // The position is the centre and the edges count as inside: a 200 by 80 button at (270, 480)
    // takes x from 170 to 370 and y from 440 to 520.
    return p.x >= c.x - size.x / 2 && p.x <= c.x + size.x / 2 && p.y >= c.y - size.y / 2 &&
           p.y <= c.y + size.y / 2;
}

void Button::click()
{
    // Copy first: a handler may load a scene or add handlers.
    auto bindings = onClick;
    for (const auto& b : bindings) {
        GameObject* target = b.target.get();
        // An object marked as destroyed counts as gone even while its handle still finds it. The
        // warning is logged and the remaining bindings still run.
        if (target == nullptr || target->isDestroyed()) {
            if (owner() && owner()->runtime())
                runtime().log().warning("button '" + owner()->name() + "': its target is gone, " + b.className +
                                        "." + b.operation + " not called");
            continue;
        }
        for (const auto& c : target->components()) {
            const OperationInfo* op =
                c->classInfo().name == b.className ? c->classInfo().operation(b.operation) : nullptr;
            if (op != nullptr) {
                op->invoke(*c, b.argument);
                // One call per binding: a second component of the same class on the target is not
                // called.
                break;
            }
        }
    }
    // Copied only after the bindings have run, so a handler that a binding adds to this button
    // runs in the same click, while one added by a handler waits for the next.
    auto handlers = handlers_;
    for (const auto& h : handlers)
        h();
}

void Button::remapReferences(const CopyMap& map)
{
    // The bindings are not described fields, so the default walk would miss them and a copied
    // button would go on acting on the original tree's objects.
    for (auto& b : onClick)
        b.target = Handle<GameObject>(map.remap(b.target.rawTarget()));
}

// ---- acting on references that level data may leave unset

void playSoundOf(const Handle<GameObject>& holder)
{
    // Calls play directly, so neither playOnAwake nor the enabled flag is asked.
    if (GameObject* o = holder.get())
        if (auto* source = o->get<SoundSource>())
            source->play();
}

void setActiveOf(const Handle<GameObject>& object, bool on)
{
    if (GameObject* o = object.get())
        o->setActive(on);
}

void setTextOf(const Handle<Text>& label, const std::string& text)
{
    if (Text* t = label.get())
        t->setText(text);
}

}  // namespace cs
