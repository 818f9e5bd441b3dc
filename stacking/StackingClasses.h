#pragma once

namespace cs {

// Makes this folder's behaviour classes known to level data by name.
void registerStackingClasses();

// Run-wide (static) values of this folder's classes back to program start; tests use it.
void resetStackingRunWideValues();

}  // namespace cs
