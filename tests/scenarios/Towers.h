#pragma once

// The tower scenario that the physics tests and the tower benchmark share:
// crates are held above the stack, dropped one at a time onto the platform
// as in play, each given time to settle, and the finished tower is left to
// stand. The outcome compares where every crate ended with where it landed.
//
// It runs on a bare ScenePhysics with plain objects, no runtime needed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenePhysics.h"

namespace cs::scenarios {

// How far each crate is dropped to the side of where the crate below it
// landed, bottom first; the first one's shift is from the platform centre.
using TowerLayout = std::vector<float>;

inline TowerLayout alignedLayout(int crates) { return TowerLayout(static_cast<std::size_t>(crates), 0.0f); }

// Shifts of +shift, -shift, +shift, ...: the tower zigzags.
inline TowerLayout zigzagLayout(int crates, float shift)
{
    TowerLayout shifts(static_cast<std::size_t>(crates), 0.0f);
    for (std::size_t i = 1; i < shifts.size(); ++i)
        shifts[i] = i % 2 == 1 ? shift : -shift;
    return shifts;
}

// Shifts drawn uniformly from [-maxShift, maxShift].
inline TowerLayout randomLayout(int crates, float maxShift, std::uint32_t seed)
{
    // mt19937's output is fixed by the standard and the mapping to [0, 1) is
    // our own (std's distributions differ between libraries), so a seed gives
    // the same tower everywhere.
    std::mt19937 engine(seed);
    TowerLayout shifts(static_cast<std::size_t>(crates), 0.0f);
    for (std::size_t i = 1; i < shifts.size(); ++i) {
        const float unit = static_cast<float>(engine() >> 8) / 16777216.0f;
        shifts[i] = (unit * 2.0f - 1.0f) * maxShift;
    }
    return shifts;
}

// The largest sideways distance between a crate and any crate under it, were
// every crate to land exactly where it is dropped. Under half a crate width
// each crate lands within the footprint of every crate beneath it, so the
// impacts go straight down to the platform; past it even a real stack of
// crates can be knocked over, and a test must not ask the solver to hold it.
inline float layoutReach(const TowerLayout& shifts)
{
    float x = 0.0f;
    float lowest = 0.0f;
    float highest = 0.0f;
    for (std::size_t i = 1; i < shifts.size(); ++i) {
        x += shifts[i];
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    return highest - lowest;
}

struct TowerOptions {
    TowerLayout layout = alignedLayout(40);
    PhysicsSettings physics;
    float stepSeconds = 1.0f / 60.0f;  // the runtime's fixed step
    float dropGap = 3.5f;              // from the stack top to a held crate's bottom
    float holdSeconds = 0.25f;         // a held crate swings into place, moved by game code
    float settleSeconds = 1.0f;        // from the drop to the next crate
    float standSeconds = 120.0f;       // after the last crate
    // While the tower stands, a tap every so often gives every crate a new
    // gravity scale, as a tap does in play; it wakes the whole tower. 0: none.
    float tapEverySeconds = 2.0f;
    float friction = 0.9f;             // crates and platform, as the shipped level data has them
    std::uint32_t seed = 1;            // for the gravity scales taps give (2 or 3, as in play)
};

// "Standing": a crate ends near where it landed and upright.
constexpr float kStandingDrift = 0.5f;
constexpr float kStandingSink = 0.25f;
constexpr float kStandingTilt = 0.1f;  // radians

struct CrateOutcome {
    Vec2 slot;      // where it should come to rest: on the stack top, under its drop point
    Vec2 landed;    // where it was at the end of its settle time
    Vec2 final;     // where it was at the end of the run
    float finalAngle = 0.0f;
    float bounce = 0.0f;  // how far it rose again after first reaching its slot
    bool standing = false;
};

struct TowerOutcome {
    std::vector<CrateOutcome> crates;
    int standing = 0;             // crates standing at the end
    int height = 0;               // crates standing from the bottom up to the first one that is not
    float maxDrift = 0.0f;        // largest |final x - landed x|
    float maxSink = 0.0f;         // largest |final y - landed y|
    float maxTilt = 0.0f;         // largest |final angle|
    float maxSlotError = 0.0f;    // largest distance between where a crate landed and its slot
    float maxBounce = 0.0f;       // largest rise of a crate after first reaching its slot
    float maxSettledSpeed = 0.0f; // largest crate speed at the end of a settle time
    long steps = 0;
    long firstFallStep = -1;      // first step at which a landed crate was out of place; -1: never

    bool allStanding() const { return standing == static_cast<int>(crates.size()); }
    std::string summary() const
    {
        return std::to_string(standing) + "/" + std::to_string(crates.size()) + " standing, height " +
               std::to_string(height) + ", drift " + std::to_string(maxDrift) + ", sink " +
               std::to_string(maxSink) + ", tilt " + std::to_string(maxTilt) + ", slot error " +
               std::to_string(maxSlotError) + ", bounce " + std::to_string(maxBounce) +
               ", settled speed " + std::to_string(maxSettledSpeed) + ", first fall at step " +
               std::to_string(firstFallStep);
    }
};

class TowerRun {
public:
    explicit TowerRun(const TowerOptions& options) : o_(options), world_(options.physics), engine_(options.seed)
    {
        makePlatform();
    }

    TowerOutcome run()
    {
        for (float shift : o_.layout)
            dropCrate(crates_.empty() ? shift : crates_.back().outcome.landed.x + shift);
        standAndTap();
        return judge();
    }

private:
    static constexpr float kPlatformWidth = 3.2f;  // the shipped level's ground
    static constexpr float kSlotTolerance = 0.02f;

    struct Crate {
        std::unique_ptr<GameObject> object;
        CrateOutcome outcome;
        bool landed = false;
    };

    void makePlatform()
    {
        platform_ = std::make_unique<GameObject>("Ground");
        platform_->setPosition({0.0f, -0.5f, 0.0f});  // top face at y = 0
        auto& collider = platform_->add<BoxCollider>();
        collider.size = {kPlatformWidth, 1.0f};
        collider.friction = o_.friction;
        world_.objectShown(*platform_);
    }

    float stackTop() const
    {
        float top = 0.0f;
        for (const Crate& c : crates_)
            top = std::max(top, c.object->position().y + 0.5f);
        return top;
    }

    void dropCrate(float x)
    {
        const float top = stackTop();
        const float heldY = top + o_.dropGap + 0.5f;

        auto object = std::make_unique<GameObject>("Crate" + std::to_string(crates_.size()));
        object->setTag("Box");
        auto& body = object->add<Body>();
        body.setGravityScale(0.0f);  // held, as a fresh crate is in play
        auto& collider = object->add<BoxCollider>();
        collider.friction = o_.friction;
        collider.restitution = 0.0f;
        object->setPosition({x - 0.5f, heldY, 0.0f});
        world_.objectShown(*object);
        crates_.push_back({std::move(object), {}});
        Crate& crate = crates_.back();
        crate.outcome.slot = {x, top + 0.5f};

        swingInto(*crate.object, x);
        tap();
        settle(crate);
    }

    // Game code carries the held crate sideways to its drop point.
    void swingInto(GameObject& crate, float x)
    {
        const int steps = stepsFor(o_.holdSeconds);
        const Vec3 from = crate.position();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            crate.setPosition({from.x + (x - from.x) * t, from.y, from.z});
            step();
        }
    }

    // A tap gives every crate a fresh gravity scale of 2 or 3.
    void tap()
    {
        for (Crate& c : crates_)
            c.object->get<Body>()->setGravityScale(2.0f + static_cast<float>(engine_() % 2));
    }

    void settle(Crate& crate)
    {
        const float slotY = crate.outcome.slot.y;
        bool reachedSlot = false;
        const int steps = stepsFor(o_.settleSeconds);
        for (int i = 0; i < steps; ++i) {
            step();
            const float y = crate.object->position().y;
            reachedSlot = reachedSlot || y <= slotY + kSlotTolerance;
            if (reachedSlot)
                crate.outcome.bounce = std::max(crate.outcome.bounce, y - slotY);
        }
        const Vec3 p = crate.object->position();
        crate.outcome.landed = {p.x, p.y};
        crate.landed = true;
        for (const Crate& c : crates_) {
            const Vec2 v = c.object->get<Body>()->velocity();
            settledSpeed_ = std::max(settledSpeed_, std::hypot(v.x, v.y));
        }
    }

    void standAndTap()
    {
        const int steps = stepsFor(o_.standSeconds);
        const int tapSteps = o_.tapEverySeconds > 0.0f ? stepsFor(o_.tapEverySeconds) : 0;
        for (int i = 1; i <= steps; ++i) {
            step();
            if (tapSteps > 0 && i % tapSteps == 0)
                tap();
        }
    }

    TowerOutcome judge()
    {
        TowerOutcome out;
        out.steps = steps_;
        out.firstFallStep = firstFallStep_;
        out.maxSettledSpeed = settledSpeed_;
        bool unbroken = true;
        for (Crate& c : crates_) {
            CrateOutcome& r = c.outcome;
            const Vec3 p = c.object->position();
            r.final = {p.x, p.y};
            r.finalAngle = c.object->angle();
            const float drift = std::fabs(r.final.x - r.landed.x);
            const float sink = std::fabs(r.final.y - r.landed.y);
            const float tilt = std::fabs(r.finalAngle);
            r.standing = drift < kStandingDrift && sink < kStandingSink && tilt < kStandingTilt;
            out.standing += r.standing ? 1 : 0;
            unbroken = unbroken && r.standing;
            out.height += unbroken ? 1 : 0;
            out.maxDrift = std::max(out.maxDrift, drift);
            out.maxSink = std::max(out.maxSink, sink);
            out.maxTilt = std::max(out.maxTilt, tilt);
            out.maxSlotError = std::max(out.maxSlotError, std::hypot(r.landed.x - r.slot.x, r.landed.y - r.slot.y));
            out.maxBounce = std::max(out.maxBounce, r.bounce);
            out.crates.push_back(r);
        }
        return out;
    }

    int stepsFor(float seconds) const { return static_cast<int>(std::lround(seconds / o_.stepSeconds)); }

    void step()
    {
        world_.step(o_.stepSeconds);
        world_.takeEvents();  // nobody listens here; keeps the queue from growing
        ++steps_;
        if (firstFallStep_ < 0 && anyLandedCrateOutOfPlace())
            firstFallStep_ = steps_;
    }

    bool anyLandedCrateOutOfPlace() const
    {
        for (const Crate& c : crates_) {
            if (!c.landed)
                continue;
            const Vec3 p = c.object->position();
            if (std::fabs(p.x - c.outcome.landed.x) >= kStandingDrift ||
                std::fabs(p.y - c.outcome.landed.y) >= kStandingSink || std::fabs(c.object->angle()) >= kStandingTilt)
                return true;
        }
        return false;
    }

    TowerOptions o_;
    ScenePhysics world_;
    std::mt19937 engine_;
    std::unique_ptr<GameObject> platform_;
    std::vector<Crate> crates_;
    float settledSpeed_ = 0.0f;
    long steps_ = 0;
    long firstFallStep_ = -1;
};

inline TowerOutcome runTower(const TowerOptions& options) { return TowerRun(options).run(); }

// The settings Box2D's own examples use: one step per frame, 8 and 3
// iterations, and none of our own ways of putting a still tower to rest.
inline PhysicsSettings box2dDefaultSettings()
{
    PhysicsSettings s;
    s.velocityIterations = 8;
    s.positionIterations = 3;
    s.subSteps = 1;
    s.allowSleeping = true;
    s.freezeDepth = 0;
    s.earlySleepSeconds = 0.0f;
    return s;
}

}  // namespace cs::scenarios
