#include "camera/CameraFollow.h"

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"

namespace cs {

void CameraFollow::start()
{
    targetPos = owner()->position();
    if (const Camera* camera = owner()->get<Camera>())
        seenViewSize_ = camera->size;
}

void CameraFollow::update()
{
    riseWithWidenedView();
    riseToKeepInView();
    // An exponential approach: each frame covers deltaTime of the rest, and a
    // frame of a second or more lands on the target.
    const Vec3 p = owner()->position();
    owner()->setPosition(Vec3::lerp(p, targetPos, smoothMove * deltaTime()));
}

void CameraFollow::riseWithWidenedView()
{
    const Camera* camera = owner()->get<Camera>();
    if (camera == nullptr || camera->size == seenViewSize_)
        return;
    if (camera->size > seenViewSize_)
        targetPos.y += camera->size - seenViewSize_;
    seenViewSize_ = camera->size;
}

void CameraFollow::riseToKeepInView()
{
    const GameObject* kept = keepInView.get();
    const Camera* camera = owner()->get<Camera>();
    if (kept == nullptr || camera == nullptr)
        return;
    const float lowestTarget = kept->position().y + headroom - camera->size;
    if (targetPos.y < lowestTarget)
        targetPos.y = lowestTarget;
}

}  // namespace cs
