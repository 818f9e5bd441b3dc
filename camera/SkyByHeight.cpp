/*
 * Turns the camera's climb since the start into a background colour, the opacity of two layers
 * that fill the view, and the opacity of a group of clouds. Everything is worked out anew each
 * frame from the height alone, so coming back down undoes the change. The start hook must run
 * first: it records the base height and the clouds' opacities that later frames scale.
 */
#include "camera/SkyByHeight.h"

#include <algorithm>

#include "platform/base/Canvas.h"
#include "platform/core/GameObject.h"

namespace cs {

namespace {
// Outside the two stops the share is held at 0 or 1. Equal or reversed stops give a jump at `to`
// instead of a division by zero. From 0 to 120, a height of 30 gives t = 0.25 and a share of about
// 0.16.
float shareBetween(float from, float to, float x)
{
    if (to <= from)
        return x >= to ? 1.0f : 0.0f;
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);  // eases in and out: no visible seam at a stop
}

// Expects t within 0 to 1, so that the result fits the channel. The added half makes the cast
// round instead of cut: 118 to 236 at t = 0.25 is 147.5, stored as 148.
unsigned char channel(unsigned char a, unsigned char b, float t)
{
    return static_cast<unsigned char>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
}

Color mix(Color a, Color b, float t)
{
    return {channel(a.r, b.r, t), channel(a.g, b.g, t), channel(a.b, b.b, t), channel(a.a, b.a, t)};
}
}  // namespace

void SkyByHeight::describe(Describe<SkyByHeight>& d)
{
    d.name("SkyByHeight")
        .field("Day", &SkyByHeight::Day)
        .field("Stars", &SkyByHeight::Stars)
        .field("Clouds", &SkyByHeight::Clouds)
        .field("day", &SkyByHeight::day)
        .field("evening", &SkyByHeight::evening)
        .field("night", &SkyByHeight::night)
        .field("space", &SkyByHeight::space)
        .field("eveningAt", &SkyByHeight::eveningAt)
        .field("nightAt", &SkyByHeight::nightAt)
        .field("spaceAt", &SkyByHeight::spaceAt);
}

std::string SkyByHeight::validate() const
{
    // Written as a negated test so that a NaN height is refused too.
    if (!(eveningAt > 0.0f && nightAt > eveningAt && spaceAt > nightAt))
        return "fields 'eveningAt', 'nightAt', 'spaceAt': expected heights above 0, each above the one before";
    return "";
}

void SkyByHeight::start()
{
    startY_ = owner()->position().y;
    // Emptied first, so that running the hook again does not append a second set.
    cloudAlpha_.clear();
    // Children without a sprite get no entry; thinClouds skips them in the same way, which keeps
    // entries and clouds paired by order.
    if (GameObject* clouds = Clouds.get())
        for (const auto& cloud : clouds->children())
            if (const auto* sprite = cloud->get<Sprite>())
                cloudAlpha_.push_back(sprite->color.a);
    update();
}

// Each band ends on the colour the next begins with, so the choice at a stop makes no jump. Below
// the starting height the share is 0 and the colour stays `day`.
Color SkyByHeight::colourAt(float height) const
{
    if (height < eveningAt)
        return mix(day, evening, shareBetween(0.0f, eveningAt, height));
    if (height < nightAt)
        return mix(evening, night, shareBetween(eveningAt, nightAt, height));
    return mix(night, space, shareBetween(nightAt, spaceAt, height));
}

float SkyByHeight::dayAt(float height) const { return 1.0f - shareBetween(0.0f, eveningAt, height); }

float SkyByHeight::cloudsAt(float height) const { return 1.0f - shareBetween(nightAt, spaceAt, height); }

// The stars begin halfway between evening and night: with stops at 120 and 260 they start at 190,
// reach half at 225 and are full at 260.
float SkyByHeight::starsAt(float height) const { return shareBetween((eveningAt + nightAt) / 2.0f, nightAt, height); }

void SkyByHeight::update()
{
    auto* camera = owner()->get<Camera>();
    if (camera == nullptr)
        return;
    const float height = owner()->position().y - startY_;
    camera->background = colourAt(height);
    fill(Day, dayAt(height), *camera);
    fill(Stars, starsAt(height), *camera);
    thinClouds(cloudsAt(height));
}

void SkyByHeight::thinClouds(float share)
{
    GameObject* clouds = Clouds.get();
    if (clouds == nullptr)
        return;
    std::size_t i = 0;
    for (const auto& cloud : clouds->children()) {
        auto* sprite = cloud->get<Sprite>();
        if (sprite == nullptr || i >= cloudAlpha_.size())
            continue;
        // Scales the recorded opacity, not the current one, which would shrink further with each
        // frame.
        sprite->color.a = static_cast<unsigned char>(static_cast<float>(cloudAlpha_[i++]) * share + 0.5f);
    }
}

// The layer covers the whole view, at the given share of its own opacity.
void SkyByHeight::fill(const Handle<GameObject>& layer, float share, const Camera& camera)
{
    GameObject* o = layer.get();
    if (o == nullptr)
        return;
    // At share 0 the layer is switched off instead of being kept as a fully transparent sprite.
    o->setActive(share > 0.0f);
    auto* sprite = o->get<Sprite>();
    if (sprite == nullptr)
        return;
    // The camera's size is half the view's height; the width follows from the canvas proportions.
    const float high = 2.0f * camera.size;
    sprite->size = {high * static_cast<float>(kCanvasWidth) / static_cast<float>(kCanvasHeight), high};
    sprite->color.a = static_cast<unsigned char>(255.0f * std::clamp(share, 0.0f, 1.0f) + 0.5f);
}

}  // namespace cs
