#pragma once

#include "platform/base/Vec3.h"

namespace cs {

// How the world is solved, and the two ways it saves work on a tower that
// has come to rest.
struct PhysicsSettings {
    Vec2 gravity{0.0f, -9.81f};

    // With Box2D's usual 8 velocity and 3 position iterations and one step
    // per frame, a straight column of dropped crates falls over by itself at
    // about 15. Each fixed step is solved as subSteps equal slices, and every
    // slice runs many velocity iterations, so that the impact of a crate
    // dropped on a stack reaches the crates at rest under it within the slice
    // instead of shoving them sideways. Whole towers once took 4 slices; with
    // buried crates resting as ground (below) only the top two or three are
    // ever solved, and 2 slices keep as many random towers standing (150 of
    // 150, against 148 with 4 and freezing at 8) at half the cost; they
    // count on freezing (with it off, 111 of 150 stand). Fewer iterations
    // or slices did not (bench/README.md, "Solver settings"). Avoid 3
    // slices: a landing on a tall stack then sets its top turning, and
    // nearly every tower falls, whatever the iterations. That is Box2D's own
    // solver at a 1/180 s step, not the slicing: a plain b2World stepped
    // three times a frame, with none of this code, loses the same towers at
    // the very same steps, and so does one step of 1/180 s a frame, while
    // 2 and 4 to 8 slices stand them all.
    int velocityIterations = 120;
    int positionIterations = 40;
    int subSteps = 2;
    bool allowSleeping = true;

    // Buried bodies rest as ground: a dynamic body still for
    // freezeStillSeconds, resting only on ground or on frozen bodies, with at
    // least freezeDepth bodies stacked on it and the centre of mass of that
    // stack over what holds it up, becomes static until that no longer holds
    // or game code moves it. The balance check is what lets the depth be
    // small: a leaning stack still tips over as it would with every crate
    // loose (a 20-crate staircase stands up to 0.05 of a crate per step, as
    // its centre of mass says, where freezing at 2 without the check held it
    // up to 0.175). At 2 the loose top sways, topples and takes landings, and
    // a tower of any height leaves the solver about three bodies. 0 turns
    // freezing off.
    //
    // Against plain Box2D solved finely (bench_figures fairness, 260 drop
    // sequences of 20 and 30 crates) these settings, with the margin below,
    // agree on 84 % of the towers and drop 4.6 % that should stand (81 % and
    // 5.4 % by depth and balance alone). Agreement reaches 95 % only at depth
    // 16 with 8 slices, 200/80 and no early sleep, about 45 times the CPU.
    // The reference itself is not settled on many of them: solved with twice
    // its iterations or twice its slices it keeps only 85 % and 78 % of its
    // own outcomes (bench/README.md, "Fairness").
    int freezeDepth = 2;
    // How far inside the edges of what holds it up the centre of weight of a
    // crate and its load must lie for it to freeze, and how many levels of
    // the stack on it must lie so too. A crate whose stack balances near an
    // edge rocks at a landing, or tips when a tap draws heavier gravity for
    // the crates on the overhanging side (2 or 3 times: that moves the centre
    // of two crates 0.6 apart by up to 0.06); frozen it would hold up a
    // tower that falls. Chosen on the fairness sweep: 0.05 to 0.08 with 3 to
    // 6 levels all agree on 82-84 % with 4.2-4.6 % unfair falls; wider
    // margins leave more of the top to the coarse solver, which drops more
    // (0.12: 10.8 %). The bot's straight columns are never near an edge.
    float balanceMargin = 0.07f;
    int calmLevels = 4;
    // A quarter of a second at rest by Box2D's own sleep tolerances: long
    // enough that a crate still rocking after a landing is not caught
    // mid-swing, short enough that it is frozen before the next crate lands
    // (the bot drops one every 1.5 to 2 s).
    float freezeStillSeconds = 0.25f;
    // How deep under the loose top a change of the stack looks again at the
    // frozen bodies (their balance under the new weight): 40 covers the
    // whole of any tower of up to 40 crates, so those come out exactly as
    // with every body looked at; deeper crates of a taller tower keep what
    // they were, and the cost of a change stays that of a 40-crate tower.
    int balanceWindow = 40;

    // A group of touching awake bodies, all still for this long and none of
    // them carried by game code, is put to sleep. Box2D waits 0.5 s, a
    // constant compiled into the library, and a landed tower is at rest
    // after a few frames. About a tenth of a second, rounded to eight frames:
    // towers came out a little steadier than with Box2D's wait (387 of 400
    // random towers against 379) and 20 of the 20 the tower benchmark takes
    // stand, where at six frames one of them fell. Applies only where
    // sleeping is allowed; 0 leaves it to Box2D.
    float earlySleepSeconds = 0.12f;

    // A leaning tower is solved as finely as the fairness reference solves
    // it. Where a tower may tip, its fate hangs on the solver: the settings
    // above, or freezing at any depth, or putting it to sleep early, each
    // stand some towers that the fine solver drops and drop others that it
    // stands (bench/README.md, "Fairness"). So while any crate of the loose
    // top and the frozen window under it carries a centre of weight less
    // than leanMargin inside the edges of what holds it up, the world steps
    // in fineSubSteps slices at the fine iterations, freezes only crates
    // fineFreezeDepth deep and lets Box2D put bodies to sleep in its own
    // time. A straight column (the bot's, every crate within a hair of the
    // one under it: a margin of about 0.49) never leans, so it costs what it
    // did. With it the fairness figure goes from 84 % to 98.5 % agreement
    // and from 4.6 % to 0.8 % unfair falls. Nothing cheaper keeps that: 4
    // slices at 200/80, 2 at 400/160 or 8 at 100/40 agree on only 81-85 %
    // with 10-13 % unfair falls, for half the CPU, and a narrower lean
    // margin (0.25) lets 2.7 % fall for 5 % less. Its price is a whole
    // leaning tower awake at 8 x 200 iterations: on the pinned towers of 20
    // and 30 crates, every crate dropped anywhere within 0.3 of the middle, a
    // p99 frame of about 3.3 ms on the bench machine (0.1 ms coarse); the
    // leaning bot's tower in Endless, frozen under its balanced part, stays
    // near 0.1 ms (bench/README.md, "Fairness"). 0 slices turn it off.
    float leanMargin = 0.35f;
    int fineSubSteps = 8;
    int fineVelocityIterations = 200;
    int finePositionIterations = 80;
    // At the fine grade a crate freezes only under a stack whose every crate,
    // to the top of the freezing window, carries its load 0.25 inside its
    // support: any freezing under a leaning crate moved outcomes (with 4 to
    // 12 levels checked, 91-96 % agreement and 2.7-7.7 % unfair falls).
    int fineFreezeDepth = 4;
    float fineBalanceMargin = 0.25f;
    int fineCalmLevels = 40;
};

}  // namespace cs
