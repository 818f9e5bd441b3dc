#include "camera/CameraFollow.h"

#include "platform/core/GameObject.h"

namespace cs {

void CameraFollow::start() { targetPos = owner()->position(); }

void CameraFollow::update()
{
    // An exponential approach: each frame covers deltaTime of the rest, and a
    // frame of a second or more lands on the target.
    const Vec3 p = owner()->position();
    owner()->setPosition(Vec3::lerp(p, targetPos, smoothMove * deltaTime()));
}

}  // namespace cs
