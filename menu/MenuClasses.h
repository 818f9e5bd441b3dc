#pragma once

namespace cs {

// Makes this folder's behaviour classes known to level data by name.
void registerMenuClasses();

}  // namespace cs
