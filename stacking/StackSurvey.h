#pragma once

namespace cs {

class BoxScript;
class GameObject;
class Runtime;

// One look at the crates of the scene: the one held (swinging), the highest
// one that has landed, and whether any is still on its way down. The bot, the
// endless level's spawn point and its marker go by it.
struct StackSurvey {
    BoxScript* held = nullptr;         // the newest held crate, should there be more
    const GameObject* top = nullptr;   // highest landed crate
    bool anyOnItsWay = false;          // dropped, and its landing call has not run yet

    // From the crates the spawners made (CrateStack), without a walk over the scene.
    static StackSurvey of(Runtime& runtime);

    // The top edge of the stack: of the highest landed crate, or of the
    // ground ("Platform") while none has landed; `fallback` without either.
    float topEdge(Runtime& runtime, float fallback) const;
};

// A crate's or the ground's top edge: its position plus half its collider.
float topEdgeOf(const GameObject& object);

}  // namespace cs
