#pragma once

namespace cs::bench {

// The goal levels played by a simulated player: the bot with a player's
// reaction time (about 0.35 s) and a timing error of `timingErrorMs` (the
// spread of a normal draw per tap), `runs` runs a level, each with timing
// draws of its own. Prints, per level, the runs won and the share of counted
// crates that landed perfect, as key=value figures.
int winCurveFigure(int timingErrorMs, int runs);

}  // namespace cs::bench
