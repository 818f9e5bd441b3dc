#pragma once

namespace cs {

class GameObject;
class Runtime;

// One look at the crates of the scene: the one held (swinging), the highest
// one that has landed, and whether any is still on its way down. The bot, the
// endless level's spawn point and its marker, and the camera go by it.
//
// The floor that makes the crates keeps them and answers (stacking's
// CrateStack, the crates the spawners made, from program start), so whoever
// asks needs to know nothing of how a crate swings or lands.
struct StackSurvey {
    GameObject* held = nullptr;        // the newest held crate, should there be more
    const GameObject* top = nullptr;   // highest landed crate
    bool anyOnItsWay = false;          // dropped, and its landing call has not run yet

    // The survey of the scene now playing; an empty one while no floor answers.
    static StackSurvey of(Runtime& runtime);

    using Surveyor = StackSurvey (*)(Runtime& runtime);
    // Who answers `of` from now on (nullptr: no one).
    static void answeredBy(Surveyor surveyor);

    // The top edge of the stack: of the highest landed crate, or of the
    // ground ("Platform") while none has landed; `fallback` without either.
    float topEdge(Runtime& runtime, float fallback) const;
};

// A crate's or the ground's top edge: its position plus half its collider.
float topEdgeOf(const GameObject& object);

}  // namespace cs
