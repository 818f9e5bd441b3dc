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
// A player's reaction time varies from crate to crate by about this share of
// its mean, and never by more than half the mean either way.
constexpr float kReactionSpread = 0.15f;
// A timing error drawn further out than this many spreads is drawn at it.
constexpr float kTimingErrorClip = 3.0f;
// How far ahead a plan looks for the crate to cross the top crate: three whole swings.
constexpr float kSwingsAhead = 3.0f;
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
    if (reaction_ > 0.0f || timingError_ > 0.0f)
        return timedTap(crates);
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

void Autoplay::setPlayerTiming(float reactionSeconds, float timingErrorSeconds, std::uint32_t seed)
{
    reaction_ = std::max(0.0f, reactionSeconds);
    timingError_ = std::max(0.0f, timingErrorSeconds);
    timingDraws_.seed(seed);
    timedCrate_ = nullptr;
}

// The player's way: a reaction time after the crate appears, a plan for the
// next crossing of the top crate, and a tap that many frames later, early or late.
bool Autoplay::timedTap(const StackSurvey& crates)
{
    if (crates.held != timedCrate_) {
        timedCrate_ = crates.held;
        waited_ = 0.0f;
        tapIn_ = -1;
        reactionNow_ = reaction_;
        if (reaction_ > 0.0f) {
            std::normal_distribution<float> reaction(reaction_, kReactionSpread * reaction_);
            reactionNow_ = std::clamp(reaction(timingDraws_), 0.5f * reaction_, 1.5f * reaction_);
        }
        lateBy_ = 0.0f;
        if (timingError_ > 0.0f) {
            std::normal_distribution<float> timing(0.0f, timingError_);
            const float clip = kTimingErrorClip * timingError_;
            lateBy_ = std::clamp(timing(timingDraws_), -clip, clip);
        }
    }
    if (tapIn_ < 0) {
        if (waited_ < reactionNow_) {
            waited_ += runtime_.deltaTime() > 0.0f ? runtime_.deltaTime() : kNominalFrame;
            return false;
        }
        tapIn_ = framesToTap(crates, lateBy_);
    }
    if (tapIn_ > 0) {
        --tapIn_;
        return false;
    }
    tapIn_ = -1;  // should the tap not take, plan again
    return true;
}

// Frames from now to the tap: the swing is followed ahead as BoxScript moves
// it (a tapped crate drops from where it hangs at the start of its frame),
// to the first crossing of the top crate that is not in the past once the timing
// error is added. Should the swing not reach it, the nearest approach.
int Autoplay::framesToTap(const StackSurvey& crates, float lateBy) const
{
    const GameManager* manager = GameManager::instan.get();
    const float frame = runtime_.deltaTime() > 0.0f ? runtime_.deltaTime() : kNominalFrame;
    const float lateFrames = lateBy / frame;
    float x = crates.held->position().x;
    if (manager == nullptr || manager->move_Speed == 0.0f)
        return std::max(0, static_cast<int>(std::lround(lateFrames)));
    const float target = overTop(crates);
    float speed = manager->move_Speed;
    const float span = std::max(manager->max_X - manager->min_X, 0.1f);
    const int ahead = static_cast<int>(kSwingsAhead * 2.0f * span / (std::fabs(speed) * frame)) + 2;
    int nearest = 0;
    float nearestGap = std::fabs(x - target);
    for (int k = 1; k <= ahead; ++k) {
        const float before = x;
        x += speed * frame;
        if (x > manager->max_X || x < manager->min_X)
            speed = -speed;
        if (std::fabs(x - target) < nearestGap) {
            nearestGap = std::fabs(x - target);
            nearest = k;
        }
        if ((before - target) * (x - target) > 0.0f)
            continue;
        const float step = x - before;
        const float crossing = static_cast<float>(k - 1) + (step != 0.0f ? (target - before) / step : 0.0f);
        const float tap = crossing + lateFrames;
        if (tap >= -0.5f)
            return std::max(0, static_cast<int>(std::lround(tap)));
    }
    return std::max(0, static_cast<int>(std::lround(static_cast<float>(nearest) + lateFrames)));
}

// Right over the top crate (or the ground's middle): where a player aims.
float Autoplay::overTop(const StackSurvey& crates) const
{
    if (crates.top != nullptr)
        return crates.top->position().x;
    const GameObject* ground = groundOf();
    return ground != nullptr ? ground->position().x : 0.0f;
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
