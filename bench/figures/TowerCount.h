#pragma once

namespace cs::bench {

// Random towers of 25 crates over the first `towers` seeds whose layout a
// real stack could take, as BM_RandomTowersOverSeeds builds them: how many
// stand after 30 s, and the seeds of those that do not.
int randomTowersFigure(int towers);

}  // namespace cs::bench
