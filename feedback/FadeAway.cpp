/*
 * Records the starting colour and size of what the object shows, then ages it each frame until it
 * is removed. Colour and size are worked out from the age and the recorded start, so rounding does
 * not build up from frame to frame; only the position is moved step by step.
 */
#include "feedback/FadeAway.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

void FadeAway::describe(Describe<FadeAway>& d)
{
    d.name("FadeAway")
        .field("velocity", &FadeAway::velocity)
        .field("grow", &FadeAway::grow)
        .field("life", &FadeAway::life);
}

std::string FadeAway::validate() const
{
    if (!(life > 0.0f) || life > 60.0f)
        return "field 'life': expected seconds above 0 and at most 60";
    return "";
}

void FadeAway::start()
{
    if (const Text* t = owner()->get<Text>()) {
        startColor_ = t->color;
        startSize_ = t->size;
    } else if (const Image* i = owner()->get<Image>()) {
        startColor_ = i->color;
        startSize_ = i->size;
    } else if (const Sprite* s = owner()->get<Sprite>()) {
        startColor_ = s->color;
        startSize_ = s->size;
    }
}

void FadeAway::update()
{
    const float dt = deltaTime();
    age_ += dt;
    // Leaves before drawing, so the share passed to show stays below 1.
    if (age_ >= life) {
        destroy(*owner());
        return;
    }
    // Calm motion: it fades where it appeared, at its own size.
    if (!runtime().reducedMotion()) {
        const Vec3 p = owner()->position();
        owner()->setPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
    show(age_ / life);
}

void FadeAway::show(float share)
{
    Color c = startColor_;
    // Fully there for the first third, then fading out.
    const float left = std::clamp((1.0f - share) * 1.5f, 0.0f, 1.0f);
    // Halfway through its life `left` is 0.75, so a starting opacity of 200 becomes 150.
    c.a = static_cast<unsigned char>(static_cast<float>(startColor_.a) * left);
    // With `grow` 0.5, an age of 0.4 seconds gives 1.2 times the starting size.
    const float scale = runtime().reducedMotion() ? 1.0f : 1.0f + grow * age_;
    const Vec2 size{startSize_.x * scale, startSize_.y * scale};
    // Tests the components in the same order as start, so the recorded values belong to the one
    // written here.
    if (Text* t = owner()->get<Text>()) {
        t->color = c;
    } else if (Image* i = owner()->get<Image>()) {
        i->color = c;
        i->size = size;
    } else if (Sprite* s = owner()->get<Sprite>()) {
        s->color = c;
        s->size = size;
    }
}

}  // namespace cs
