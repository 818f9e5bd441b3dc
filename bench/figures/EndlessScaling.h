#pragma once

namespace cs::bench {

// The aim error of the leaning run, in world units either side of the bot's
// aim: far enough off that the tower leans and sways, near enough that it
// still grows to a thousand crates. Leaning towers are solved as the
// fairness reference solves them, and at 0.15 or 0.2 (with the first seed)
// every tower falls before a thousand; at 0.1 the first one gets there.
constexpr float kLeaningAimError = 0.1f;

// The Endless frame at 50 crates against the frame at 1000, played by the
// bot: a straight column with aimError 0, or a bot whose aim is off by up to
// aimError, so that the tower leans and the frames of a leaning tower count too.
int endlessScalingFigure(float aimError);

}  // namespace cs::bench
