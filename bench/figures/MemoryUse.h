#pragma once

namespace cs::bench {

// Peak resident memory of ten minutes of headless Endless (36,000 frames at
// 1/60 s), replayed each time the tower falls. Run it in a process of its own.
int endlessMemoryFigure();

// Resident memory over 200 level loads in one process: each level played for
// a moment, replayed once, then the next level. Run it in a process of its own.
int levelLoadsMemoryFigure();

}  // namespace cs::bench
