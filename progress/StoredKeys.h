#pragma once

#include <string>

namespace cs {

// Keys of the player's settings and records, in the same store as the saved
// progress. Each reads 0 when absent, so every key is named for what a 0
// means on a fresh install: music on, sound on, no best, nothing reached.
namespace StoredKeys {

inline const std::string kMusicMuted = "MusicMuted";        // 1: the music is off
inline const std::string kSoundMuted = "SoundMuted";        // 1: the sound effects are off
inline const std::string kEndlessBest = "EndlessBest";      // most crates counted in one endless run
inline const std::string kFurthestLevel = "FurthestLevel";  // N of the furthest LevelN reached
inline const std::string kFirstDropDone = "FirstDropDone";  // 1: the player has dropped a crate
inline const std::string kEndlessBestStreak = "EndlessBestStreak";  // longest perfect streak in one endless run

// "Level1Done" … : 1 once LevelN has been completed.
inline std::string levelDoneKey(int levelNumber) { return "Level" + std::to_string(levelNumber) + "Done"; }

// "Level1Stars" … : the most stars (1 to 3) LevelN has earned; never lowered.
inline std::string levelStarsKey(int levelNumber) { return "Level" + std::to_string(levelNumber) + "Stars"; }
inline constexpr int kMostStars = 3;

// N for the scene "LevelN" (N from 1), 0 for any other name.
int levelNumberOf(const std::string& sceneName);
inline std::string levelSceneName(int levelNumber) { return "Level" + std::to_string(levelNumber); }

}  // namespace StoredKeys
}  // namespace cs
