#pragma once

namespace cs::bench {

// The Endless frame at 50 crates against the frame at 1000, played by the
// bot (a straight column, or with `leaning` a bot whose aim is off, so that
// the tower leans and the frames of a leaning tower count too).
int endlessScalingFigure(bool leaning);

}  // namespace cs::bench
