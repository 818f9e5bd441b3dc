#pragma once

// Inside the physics room only: what the world keeps for each body.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"

namespace cs::physics {

// A frozen body whose shapes now sit on the bedrock (Bedrock.h): what it
// takes to give it a body of its own again.
struct MergedBody {
    struct Shape {
        b2PolygonShape local;  // in the body's own frame
        float friction = 0.0f;
        float restitution = 0.0f;
        float density = 0.0f;
        bool isSensor = false;
        b2Filter filter;
        b2Fixture* onBedrock = nullptr;
    };
    b2Transform transform;
    float angle = 0.0f;  // as the body had it (not folded into one turn)
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    std::vector<Shape> shapes;
};

struct BodyRecord {
    BodyId id = 0;
    b2Body* body = nullptr;
    BodyType declared = BodyType::Dynamic;  // what the owner asked for; a frozen body is static meanwhile
    bool enabled = true;
    bool frozen = false;
    bool carried = false;    // moved by game code since the last step
    bool wasAwake = false;   // awake after the last step
    bool buried = false;     // at least freezeDepth bodies on it, as the last look found
    double stillSince = -1.0;  // world time since which it has not moved; < 0 while it moves
    // Box2D's own sleep timer for the body, as far as the world can tell it
    // for sure (HangingBodies.h); unknown from a change it cannot follow
    // until the body is seen asleep.
    float sleepClock = 0.0f;
    bool sleepClockKnown = true;
    // Box2D starts the timer again as it wakes a body, and clears it as it
    // puts one to sleep: either way the world knows it is 0.
    void sleepClockCleared()
    {
        sleepClock = 0.0f;
        sleepClockKnown = true;
    }
    int node = -1;             // its place in the last StackGraph; -1: not in it
    std::uint64_t windowMark = 0;  // the last freezing window it was taken into
    // Set while its shapes sit on the bedrock; `body` is then the bedrock's.
    std::unique_ptr<MergedBody> merged;

    bool isDynamic() const { return declared == BodyType::Dynamic; }
    bool isGround() const { return declared == BodyType::Static && enabled; }
    // Box2D calls a static body awake when asked; here only a body that can move is.
    bool isAwake() const { return enabled && body->GetType() != b2_staticBody && body->IsAwake(); }
};

// Box2D 2.4 hands out user data only through non-const objects.
inline BodyRecord* recordOf(const b2Fixture& fixture)
{
    return reinterpret_cast<BodyRecord*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

inline BodyRecord* recordOf(const b2Body& body)
{
    return reinterpret_cast<BodyRecord*>(const_cast<b2Body&>(body).GetUserData().pointer);
}

}  // namespace cs::physics
