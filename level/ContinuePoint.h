#pragma once

#include <string>

namespace cs {

class Runtime;
class SettingsStore;

// Where the player goes on, for the menu's Continue and the shop's Play
// alike: the furthest level reached (Level 1 on a fresh save), or the
// endless level once the last level is done. A save from a game with more
// levels than this one goes on at this one's last level.
namespace ContinuePoint {
std::string sceneName(const Runtime& runtime, SettingsStore& store);
// The level it opens short of the endless level: the furthest reached, at
// least 1 and at most the last there is.
int continueLevel(const Runtime& runtime, SettingsStore& store);
// N of the last LevelN this game has (Level1, Level2, … without a gap).
int lastLevel(const Runtime& runtime);
// The last level is done and there is an endless level to go on to.
bool lastLevelDone(const Runtime& runtime, SettingsStore& store);
inline const char* const kEndlessScene = "Endless";
}  // namespace ContinuePoint

}  // namespace cs
