#pragma once

namespace cs {

// Makes the game's behaviour classes known to level data by name.
void registerGameClasses();

// Run-wide values of every game class back to program start (tests).
void resetGameRunWideValues();

}  // namespace cs
