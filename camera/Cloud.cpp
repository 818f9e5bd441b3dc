#include "camera/Cloud.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

void Cloud::update()
{
    // Calm motion: the sky holds still (the clouds stay where the scene put them).
    if (runtime().reducedMotion())
        return;
    const Vec3 p = owner()->position();
    const float x = p.x + move_Speed * deltaTime();
    // Strict tests and no clamp: on the frame it turns the cloud stands just
    // beyond the bound, and it drifts back from the next frame on.
    if (x > max_X || x < min_X)
        move_Speed = -move_Speed;
    owner()->setPosition({x, p.y, p.z});
}

}  // namespace cs
