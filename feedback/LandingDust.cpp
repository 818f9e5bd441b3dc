#include "feedback/LandingDust.h"

#include <algorithm>
#include <cmath>

#include "feedback/CameraNudge.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

void LandingDust::describe(Describe<LandingDust>& d)
{
    d.name("LandingDust")
        .field("Puff", &LandingDust::Puff)
        .field("fullImpact", &LandingDust::fullImpact)
        .field("minImpact", &LandingDust::minImpact)
        .field("maxNudge", &LandingDust::maxNudge)
        .field("maxPuffScale", &LandingDust::maxPuffScale);
}

std::string LandingDust::validate() const
{
    if (!(fullImpact > minImpact) || minImpact < 0.0f)
        return "fields 'minImpact' and 'fullImpact': expected 0 <= minImpact < fullImpact";
    if (maxNudge < 0.0f || maxNudge > 1.0f)
        return "field 'maxNudge': expected 0 to 1 world units";
    if (!(maxPuffScale > 0.0f) || maxPuffScale > 5.0f)
        return "field 'maxPuffScale': expected above 0 and at most 5";
    return "";
}

float LandingDust::strengthOf(float impactSpeed) const
{
    if (!(impactSpeed >= minImpact))
        return 0.0f;
    return std::clamp((impactSpeed - minImpact) / (fullImpact - minImpact), 0.0f, 1.0f);
}

void LandingDust::update()
{
    // Contacts come after the physics step, when the crate has already
    // stopped: the speed it hit with is the one it had before the step.
    if (const Body* body = owner()->get<Body>()) {
        const Vec2 v = body->velocity();
        speedBefore_ = std::sqrt(v.x * v.x + v.y * v.y);
    }
}

void LandingDust::onContact(GameObject& other)
{
    if (landed_ || (other.tag() != "Box" && other.tag() != "Platform"))
        return;
    landed_ = true;
    setUpdating(false);  // the speed before the landing was all it watched
    const float strength = strengthOf(speedBefore_);
    // Calm motion: the landing shows in the sound and the tower, not in dust and a dip.
    if (strength <= 0.0f || runtime().reducedMotion())
        return;
    const Vec3 p = owner()->position();
    puffAt({p.x, p.y - 0.5f, p.z}, strength);
    nudgeCamera(strength);
}

void LandingDust::puffAt(Vec3 where, float strength)
{
    const GameObject* original = Puff.get();
    if (original == nullptr)
        return;
    GameObject* puff = instantiate(*original);
    puff->setPosition(where);
    if (Sprite* s = puff->get<Sprite>()) {
        const float scale = 1.0f + (maxPuffScale - 1.0f) * strength;
        s->size = {s->size.x * scale, s->size.y * scale};
    }
    puff->setActive(true);
}

void LandingDust::nudgeCamera(float strength)
{
    Camera* camera = runtime().mainCamera();
    if (CameraNudge* nudge = camera ? camera->owner()->get<CameraNudge>() : nullptr)
        nudge->kick(maxNudge * strength);
}

}  // namespace cs
