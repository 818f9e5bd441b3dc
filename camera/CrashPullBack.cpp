/*
 * Idle until the shared game-over flag is set. The first update after that records the camera's
 * height and size and works out where both should end; that update and the following ones set a
 * blend between the two pairs. One eased fraction drives height and size, so they arrive together.
 */
#include "camera/CrashPullBack.h"

#include <algorithm>

#include "camera/CameraFollow.h"
#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "tower/StackSurvey.h"

namespace cs {

std::string CrashPullBack::validate() const
{
    if (!(seconds > 0.0f && seconds <= 10.0f))
        return "field 'seconds': expected above 0, at most 10";
    return margin >= 0.0f ? "" : "field 'margin': expected 0 or more world units";
}

void CrashPullBack::update()
{
    if (!GameManager::gameover)
        return;
    if (!started_)
        begin();
    auto* camera = owner()->get<Camera>();
    // With reduced motion the age jumps straight to `seconds`, so the end view is set once and
    // this test stops the later frames.
    if (camera == nullptr || age_ >= seconds)
        return;
    // Calm motion: a cut to the whole tower, which then holds as long.
    age_ = runtime().reducedMotion() ? seconds : std::min(seconds, age_ + deltaTime());
    const float t = age_ / seconds;
    const float eased = t * t * (3.0f - 2.0f * t);
    const Vec3 p = owner()->position();
    owner()->setPosition({p.x, fromY_ + (toY_ - fromY_) * eased, p.z});
    camera->size = fromSize_ + (toSize_ - fromSize_) * eased;
}

void CrashPullBack::begin()
{
    started_ = true;
    // The follower writes the same position each frame and would pull against the blend.
    if (auto* follow = owner()->get<CameraFollow>())
        follow->setEnabled(false);
    const auto* camera = owner()->get<Camera>();
    fromY_ = owner()->position().y;
    fromSize_ = camera != nullptr ? camera->size : 0.0f;
    const GameObject* ground = runtime().findWithTag("Platform");
    const float bottom = ground != nullptr ? ground->position().y : fromY_ - fromSize_;
    const float top = StackSurvey::of(runtime()).topEdge(runtime(), bottom);
    toY_ = (bottom + top) / 2.0f;
    // Never closer than the view already was: the last look only pulls back.
    toSize_ = std::max(fromSize_, (top - bottom) / 2.0f + margin);
    // When the old size already suffices, the view sinks by at most its spare half height: size 8,
    // a tower from 0 to 4 and margin 2 spare 4, so from y 9 it ends at 5.
    if (toSize_ == fromSize_)
        toY_ = std::max(toY_, fromY_ - (fromSize_ - (top - bottom) / 2.0f - margin));
}

}  // namespace cs
