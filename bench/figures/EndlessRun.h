#pragma once

namespace cs::bench {

// Endless played by the bot for 60,000 frames (seed 1), the level reloaded
// each time the tower has fallen and the bot has watched the end, as the
// memory figure plays it: crates counted, the most bodies awake after any
// frame, the 99th percentile of the frames' CPU time, and simulated seconds
// per CPU second. Prints key=value figures.
int endlessRunFigure();

}  // namespace cs::bench
