/*
 * Walks the live objects once, sorting visible crates tagged "Box" by state and keeping the
 * highest landed one, from which topEdge then works out a height.
 */
#include "stacking/StackSurvey.h"

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "stacking/BoxScript.h"

namespace cs {

StackSurvey StackSurvey::of(Runtime& runtime)
{
    StackSurvey out;
    runtime.forEachLive([&](GameObject& o) {
        auto* crate = o.get<BoxScript>();
        if (crate == nullptr || !o.isVisible() || o.tag() != "Box")
            return;
        // A held crate leaves here, so it can be neither the top nor on its way.
        if (crate->isHeld()) {
            out.held = crate;
            return;
        }
        const bool landed = crate->ignoresContacts() && crate->ignoresTriggers() && !crate->isLost();
        if (!landed) {
            out.anyOnItsWay = true;
            return;
        }
        // At equal heights the crate met first stays the top.
        if (out.top == nullptr || o.position().y > out.top->position().y)
            out.top = &o;
    });
    return out;
}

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
    const auto* collider = object.get<BoxCollider>();
    // At y 2, a collider 1 high with offset 0.25 gives 2.75; without a collider the position
    // itself is the edge.
    const float half = collider != nullptr ? collider->size.y / 2 + collider->offset.y : 0.0f;
    return object.position().y + half;
}

}  // namespace cs
