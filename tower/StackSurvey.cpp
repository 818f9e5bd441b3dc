/*
 * Passes the question of where the crates are to one registered function, and measures top edges
 * from colliders. That function is shared by the whole program, so the latest answeredBy call
 * replaces the one before.
 */
#include "tower/StackSurvey.h"

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

namespace {
StackSurvey::Surveyor surveyor = nullptr;
}

StackSurvey StackSurvey::of(Runtime& runtime) { return surveyor != nullptr ? surveyor(runtime) : StackSurvey{}; }

void StackSurvey::answeredBy(Surveyor answering) { surveyor = answering; }

float StackSurvey::topEdge(Runtime& runtime, float fallback) const
{
    if (top != nullptr)
        return topEdgeOf(*top);
    if (const GameObject* ground = runtime.findWithTag("Platform"))
        return topEdgeOf(*ground);
    return fallback;
}

float topEdgeOf(const GameObject& object)
{
    // Without a BoxCollider the object's own position counts as its edge.
    const auto* collider = object.get<BoxCollider>();
    const float half = collider != nullptr ? collider->size.y / 2 + collider->offset.y : 0.0f;
    return object.position().y + half;
}

}  // namespace cs
