#include "feedback/CameraNudge.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

std::string CameraNudge::validate() const
{
    if (maxDepth < 0.0f || maxDepth > 1.0f)
        return "field 'maxDepth': expected 0 to 1 world units";
    if (!(duration > 0.0f) || duration > 5.0f)
        return "field 'duration': expected seconds above 0 and at most 5";
    return "";
}

void CameraNudge::kick(float depth)
{
    if (runtime().reducedMotion())
        return;  // the player asked for a still view
    const float wanted = std::clamp(depth, 0.0f, maxDepth);
    const float now = -offset_;
    if (wanted <= now)
        return;  // a deeper dip is already under way
    depth_ = wanted;
    age_ = 0.0f;
    applyOffset(-depth_);
}

void CameraNudge::update()
{
    if (depth_ <= 0.0f)
        return;
    age_ += deltaTime();
    const float left = std::max(0.0f, 1.0f - age_ / duration);
    applyOffset(-depth_ * left);
    if (left <= 0.0f)
        depth_ = 0.0f;
}

void CameraNudge::applyOffset(float offset)
{
    // Only the change since the last frame: whatever else moves the camera
    // (its follower easing toward the target) keeps its own motion.
    Vec3 p = owner()->position();
    p.y += offset - offset_;
    owner()->setPosition(p);
    offset_ = offset;
}

}  // namespace cs
