#pragma once

namespace cs::bench {

// What saving costs the game thread in play: Endless played by the bot (the
// level reloaded each time the tower has fallen) until 1,000 frames have
// saved coins. Each frame is timed on the wall clock, so waits for the disk
// count: the longest frame with a save and its 99th percentile, the longest
// frame without one in the same run (the yardstick: the machine's own
// hiccups), and the syncs on the game thread per 1,000 saves. Prints
// key=value figures.
int saveFramesFigure();

}  // namespace cs::bench
