#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "stacking/BoxScript.h"
#include "tower/StackSurvey.h"

namespace cs {

namespace {
constexpr std::int64_t kWatchFramesAfterEnd = 120;  // two seconds at 60 frames per second
constexpr float kAim = 0.02f;                       // how close is close enough, in world units
constexpr float kNominalFrame = 1.0f / 60.0f;
// Of the top crate's offset from the base, how much the aim makes up for.
constexpr float kAgainstLean = 0.5f;
}  // namespace

Autoplay::Autoplay(Runtime& runtime) : runtime_(runtime) {}

bool Autoplay::doneWatching() const { return framesSinceEnd_ >= kWatchFramesAfterEnd; }

bool Autoplay::wantsTap()
{
    if (!GameManager::runIsOn()) {
        ++framesSinceEnd_;
        return false;
    }
    framesSinceEnd_ = 0;
    const StackSurvey crates = StackSurvey::of(runtime_);
    if (crates.held == nullptr || crates.anyOnItsWay)
        return false;
    // A tapped crate drops from where it hangs now: the swing step of the
    // tap frame is skipped, and it falls straight down.
    if (crates.held != aimedCrate_) {
        aimedCrate_ = crates.held;
        aimError_ = maxAimError_ > 0.0f ? std::uniform_real_distribution<float>(-maxAimError_, maxAimError_)(aimDraws_)
                                        : 0.0f;
    }
    const float x = crates.held->position().x;
    return std::fabs(x - targetX(crates) - aimError_) <= tolerance();
}

void Autoplay::setAimError(float maxOffset, std::uint32_t seed)
{
    maxAimError_ = std::max(0.0f, maxOffset);
    aimDraws_.seed(seed);
}

float Autoplay::targetX(const StackSurvey& crates) const
{
    const GameObject* ground = groundOf();
    const float base = ground != nullptr ? ground->position().x : 0.0f;
    if (crates.top == nullptr)
        return base;
    // A little against the lean: a crate set on the side the tower leans
    // from pulls its weight back over the base.
    const float top = crates.top->position().x;
    return top - kAgainstLean * (top - base);
}

// Looked up once (and again after the scene changed), not every frame.
const GameObject* Autoplay::groundOf() const
{
    if (ground_.empty() || !ground_->isVisible())
        ground_ = Handle<GameObject>(runtime_.findWithTag("Platform"));
    return ground_.get();
}

// Half a frame's swing either side, so that a fast crate cannot step over the
// mark between two frames.
float Autoplay::tolerance() const
{
    const GameManager* manager = GameManager::instan.get();
    const float speed = manager != nullptr ? std::fabs(manager->move_Speed) : 0.0f;
    const float frame = runtime_.deltaTime() > 0.0f ? runtime_.deltaTime() : kNominalFrame;
    return std::max(kAim, 0.5f * speed * frame + 1e-4f);
}

}  // namespace cs
