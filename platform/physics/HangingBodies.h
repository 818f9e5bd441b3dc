#pragma once

// Inside the physics room only.

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/BodyRecord.h"

namespace cs::physics {

// The held crate hangs in the air between drops: game code moves it, it has
// no weight and no velocity, and it touches nothing. A Box2D step then
// changes nothing of it but its sleep timer (after half a second still, Box2D
// puts it to sleep, and the next move wakes it), yet every step still walks
// the whole world: in Level10 those steps were 9 % of Box2D's time. So a
// step in which nothing else is awake is left out here, and its one effect
// is done by hand: the timer runs on, and the body goes to sleep at the
// slice where Box2D would have put it to sleep. To do that to the bit, the
// world follows Box2D's timer for each body as long as it can tell it for
// sure (BodyRecord::sleepClock), and only a body whose timer it knows, and
// whose pose and velocity a step would leave as they are, is left out.
//
// Wakes the body as Box2D's SetAwake(true) does, which also starts its
// sleep timer again (awake or not).
void wake(BodyRecord& record);

// After each Box2D step of one slice: what it did to each body's timer.
// `awakeBefore` says which bodies of `active` were awake before the step.
void followSleepClocks(const std::vector<BodyRecord*>& active, const std::vector<bool>& awakeBefore, float slice,
                       bool sleepAllowed);

// Whether every awake body of `active` hangs still (as above), so that a
// step of `slices` slices would only run their timers. `world` is asked
// whether anything lies near enough for Box2D to pair it with them.
bool onlyHangingBodiesAwake(const std::vector<BodyRecord*>& active, const b2World& world);

// The step left out: each awake body's timer runs for `slices` slices of
// `slice` seconds, and the body sleeps where Box2D would put it to sleep.
void passHangingSlices(const std::vector<BodyRecord*>& active, float slice, int slices, bool sleepAllowed);

}  // namespace cs::physics
