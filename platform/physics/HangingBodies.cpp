#include "platform/physics/HangingBodies.h"

#include <cmath>
#include <cstring>

namespace cs::physics {

namespace {

// Box2D's own rule, at the end of each island it solves: a body moving
// faster than the sleep tolerances starts its timer again, a still one adds
// the slice, and an island whose every timer has reached b2_timeToSleep is
// put to sleep. Only the world's switch turns the whole rule off.
enum class Timer { Unchanged, Restarts, RunsOn };

Timer timerAfterSlice(const b2Body& body, bool sleepAllowed)
{
    if (!sleepAllowed)
        return Timer::Unchanged;
    const float linearTolerance = b2_linearSleepTolerance * b2_linearSleepTolerance;
    const float angularTolerance = b2_angularSleepTolerance * b2_angularSleepTolerance;
    const b2Vec2 v = body.GetLinearVelocity();
    const float w = body.GetAngularVelocity();
    if (!body.IsSleepingAllowed() || w * w > angularTolerance || b2Dot(v, v) > linearTolerance)
        return Timer::Restarts;
    return Timer::RunsOn;
}

// Alone in its island, whatever the step did: Box2D joins bodies into an
// island only through their contacts (and joints, which this world has none
// of), and a contact made during a step is still there after it.
bool alone(const b2Body& body) { return body.GetContactList() == nullptr && body.GetJointList() == nullptr; }

bool positiveZero(float x) { return x == 0.0f && !std::signbit(x); }
bool negativeZero(float x) { return x == 0.0f && std::signbit(x); }
bool sameBits(b2Vec2 a, b2Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A step integrates velocity (gravity times the scale, no forces: the game
// applies none, no damping: it sets none) and then the centre of mass and
// the angle, and rebuilds the body's origin from them. With no weight and
// no velocity each integration adds an exact +0, which leaves every number
// as it was but a -0; the origin is rebuilt as the centre less the turned
// offset of the centre, as here, and game code may have put it a rounding
// away from that.
bool stepLeavesAsItIs(const b2Body& body)
{
    const b2Vec2 v = body.GetLinearVelocity();
    if (body.GetType() != b2_dynamicBody || body.GetGravityScale() != 0.0f || !positiveZero(v.x) ||
        !positiveZero(v.y) || !positiveZero(body.GetAngularVelocity()))
        return false;
    const b2Vec2 centre = body.GetWorldCenter();
    if (negativeZero(centre.x) || negativeZero(centre.y) || negativeZero(body.GetAngle()))
        return false;
    const b2Transform& pose = body.GetTransform();
    return sameBits(centre - b2Mul(pose.q, body.GetLocalCenter()), pose.p);
}

// Whether any other shape's box in Box2D's broad phase could pair with this
// body's. Its own box there is its shapes' bounds grown by up to five times
// b2_aabbExtension (Box2D re-fits a box that has grown beyond that), so a
// look a little wider than that finds every box it could overlap.
class AnythingNear : public b2QueryCallback {
public:
    explicit AnythingNear(const b2Body& body) : body_(body) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        found_ = fixture->GetBody() != &body_;
        return !found_;
    }

    bool found() const { return found_; }

private:
    const b2Body& body_;
    bool found_ = false;
};

bool nothingNear(const b2Body& body, const b2World& world)
{
    constexpr float kReach = 6.0f * b2_aabbExtension;
    AnythingNear near(body);
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr && !near.found(); f = f->GetNext()) {
        b2AABB area = f->GetAABB(0);
        area.lowerBound -= b2Vec2(kReach, kReach);
        area.upperBound += b2Vec2(kReach, kReach);
        world.QueryAABB(&near, area);
    }
    return !near.found();
}

}  // namespace

void wake(BodyRecord& record)
{
    if (record.body->GetType() == b2_staticBody)
        return;  // Box2D leaves a static body as it is
    record.body->SetAwake(true);
    record.sleepClockCleared();
}

void followSleepClocks(const std::vector<BodyRecord*>& active, const std::vector<bool>& awakeBefore, float slice,
                       bool sleepAllowed)
{
    for (std::size_t i = 0; i < active.size(); ++i) {
        BodyRecord& record = *active[i];
        const b2Body& body = *record.body;
        if (!body.IsAwake()) {
            // Box2D clears the timer of a body it puts to sleep, and a sleeping body's stays clear.
            record.sleepClockCleared();
            continue;
        }
        if (!record.sleepClockKnown || !awakeBefore[i] || !alone(body)) {
            record.sleepClockKnown = false;
            continue;
        }
        switch (timerAfterSlice(body, sleepAllowed)) {
        case Timer::Unchanged:
            break;
        case Timer::Restarts:
            record.sleepClock = 0.0f;
            break;
        case Timer::RunsOn:
            record.sleepClock += slice;
            // Box2D would have put it to sleep: the clock was wrong somewhere.
            record.sleepClockKnown = record.sleepClock < b2_timeToSleep;
            break;
        }
    }
}

bool onlyHangingBodiesAwake(const std::vector<BodyRecord*>& active, const b2World& world)
{
    bool any = false;
    for (const BodyRecord* record : active) {
        const b2Body& body = *record->body;
        if (!body.IsAwake())
            continue;
        if (!record->sleepClockKnown || !alone(body) || !stepLeavesAsItIs(body) || !nothingNear(body, world))
            return false;
        any = true;
    }
    return any;
}

void passHangingSlices(const std::vector<BodyRecord*>& active, float slice, int slices, bool sleepAllowed)
{
    for (BodyRecord* record : active) {
        b2Body& body = *record->body;
        for (int i = 0; i < slices && body.IsAwake(); ++i) {
            const Timer timer = timerAfterSlice(body, sleepAllowed);
            if (timer == Timer::Restarts)
                record->sleepClock = 0.0f;
            if (timer != Timer::RunsOn)
                continue;
            record->sleepClock += slice;
            if (record->sleepClock >= b2_timeToSleep) {
                body.SetAwake(false);  // as Box2D puts an island to sleep
                record->sleepClock = 0.0f;
            }
        }
    }
}

}  // namespace cs::physics
