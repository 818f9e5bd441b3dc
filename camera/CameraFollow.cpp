/*
 * Holds a goal position and moves its object part of the way there each frame. A frame first
 * raises the goal by any growth of the view, then applies the framing limits, then moves, so the
 * limits judge a goal that is already raised. With no camera on the object only the move is left.
 */
#include "camera/CameraFollow.h"

#include <limits>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "tower/StackSurvey.h"

namespace cs {

std::string CameraFollow::validate() const
{
    if (headroom < 0.0f)
        return "field 'headroom': expected world units of 0 or more";
    if (stackMargin < 0.0f)
        return "field 'stackMargin': expected world units of 0 or more";
    return "";
}

void CameraFollow::start()
{
    targetPos = owner()->position();
    if (const Camera* camera = owner()->get<Camera>())
        startSize_ = seenViewSize_ = camera->size;
}

void CameraFollow::update()
{
    riseWithWidenedView();
    frameTarget();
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
    // A shrinking view leaves the goal alone but is still remembered, so the next growth is
    // measured from the smaller size.
    if (camera->size > seenViewSize_)
        targetPos.y += camera->size - seenViewSize_;
    seenViewSize_ = camera->size;
}

void CameraFollow::frameTarget()
{
    const Camera* camera = owner()->get<Camera>();
    if (camera == nullptr)
        return;
    const float scale = startSize_ > 0.0f ? camera->size / startSize_ : 1.0f;
    if (const GameObject* kept = keepInView.get()) {
        // With the kept object at y 10, headroom 3 and a size grown from 5 to 10, the scale is 2
        // and the goal may not lie below 10 + 6 - 10 = 6.
        const float lowestTarget = kept->position().y + headroom * scale - camera->size;
        if (targetPos.y < lowestTarget)
            targetPos.y = lowestTarget;
    }
    // Runs after the lower limit, so where the two conflict this one has the last word.
    if (keepStackInView) {
        const float none = std::numeric_limits<float>::infinity();
        const float stackTop = StackSurvey::of(runtime()).topEdge(runtime(), none);
        const float highestTarget = stackTop + camera->size - stackMargin * scale;
        if (targetPos.y > highestTarget)
            targetPos.y = highestTarget;
    }
}

}  // namespace cs
