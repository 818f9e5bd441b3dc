#pragma once

#include "platform/base/Vec3.h"

namespace cs {

// How the world is solved, and the two ways it saves work on a tower that
// has come to rest.
struct PhysicsSettings {
    Vec2 gravity{0.0f, -9.81f};

    // The defaults keep towers of 1x1 crates standing: with Box2D's usual 8
    // velocity and 3 position iterations and one step per frame, a straight
    // column of dropped crates falls over by itself at about 15. Each fixed
    // step is solved as subSteps equal slices, and every slice runs many
    // velocity iterations, so that the impact of a crate dropped on a tall
    // stack reaches the platform within the slice instead of shoving the
    // crates under it sideways (measured by bench/towers_bench.cpp).
    int velocityIterations = 120;
    int positionIterations = 40;
    int subSteps = 4;
    bool allowSleeping = true;

    // Buried bodies rest as ground: a dynamic body still for
    // freezeStillSeconds, resting only on ground or on frozen bodies, with at
    // least freezeDepth bodies stacked on it, becomes static until the stack
    // above it is shorter than that again or game code moves it. At 8 the
    // loose top of a tower sways, topples and takes landings as before, and
    // a tower of any height leaves the solver about nine bodies; deeper
    // bought no steadiness (of 150 random towers 148 stood at 8, 146 at 10,
    // 145 at 12). 0 turns freezing off.
    int freezeDepth = 8;
    // A quarter of a second at rest by Box2D's own sleep tolerances: long
    // enough that a crate still rocking after a landing is not caught
    // mid-swing, short enough that it is frozen before the next crate lands
    // (the bot drops one every 1.5 to 2 s).
    float freezeStillSeconds = 0.25f;

    // A group of touching awake bodies, all still for this long and none of
    // them carried by game code, is put to sleep. Box2D waits 0.5 s, a
    // constant compiled into the library, and a landed tower is at rest
    // after a few frames. About a tenth of a second, rounded to eight frames:
    // towers came out a little steadier than with Box2D's wait (387 of 400
    // random towers against 379) and 20 of the 20 the tower benchmark takes
    // stand, where at six frames one of them fell. Applies only where
    // sleeping is allowed; 0 leaves it to Box2D.
    float earlySleepSeconds = 0.12f;
};

}  // namespace cs
