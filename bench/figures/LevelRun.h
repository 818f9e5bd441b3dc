#pragma once

namespace cs::bench {

// Level10, the longest goal level, played by the bot from load to
// "complete", headless, with its progress in a database file as in play:
// simulated seconds per CPU second, and the longest frames, those in which a
// counted crate wrote the coin balance apart. Prints key=value figures.
int levelRunFigure();

}  // namespace cs::bench
