#pragma once

#include <string>

namespace cs {

// The player's own data folder for this game, as the platform names it
// (~/.local/share/cratestack/ on Linux), created if needed; "" on failure.
std::string playerDataDir();

}  // namespace cs
