#pragma once

#include <string>

namespace cs {

class Runtime;
class SettingsStore;

// Where the player goes on: the furthest level reached (Level 1 on a fresh
// save), the menu's Continue and the shop's Play alike. A save from a game
// with more levels than this one goes on at this one's last level.
namespace ContinuePoint {
std::string sceneName(const Runtime& runtime, SettingsStore& store);
}

}  // namespace cs
