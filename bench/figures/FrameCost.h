#pragma once

namespace cs::bench {

// The game's whole headless frame (Runtime::frame) over a crate grid built
// from the shipped crate template, awake or settled. Prints key=value figures.
int frameCostFigure(int crates, bool awake);

}  // namespace cs::bench
