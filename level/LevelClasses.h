#pragma once

namespace cs {

// Makes this folder's behaviour classes known to level data by name.
void registerLevelClasses();

// Run-wide (static) values of this folder's classes back to program start; tests use it.
void resetLevelRunWideValues();

}  // namespace cs
