#pragma once

namespace cs::bench {

// Milliseconds per frame of a level scene with 100 crates drawn at 540x960
// through SDL's software renderer. Prints key=value figures.
int renderFigure();

}  // namespace cs::bench
