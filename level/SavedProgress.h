#pragma once

#include <string>

namespace cs {

// Every key the game keeps in the stored settings: the player's progress
// (coins, crates), settings and records. Each is written the moment it
// changes and reads 0 when absent, so every key is named for what a 0 means
// on a fresh install: no coins, no crate bought, music and sound on, no best,
// nothing reached. A crate state is one of CrateState.
namespace SavedProgress {

// ---- progress
inline const std::string kTotalCoins = "TotalCoins";

enum CrateState : int {
    NotOwned = 0,
    Equipped = 1,
    OwnedNotEquipped = 2,
};

constexpr int kShopCrates = 12;

// "BuyCrt1" … "BuyCrt12": the number in decimal without leading zeros.
inline std::string crateKey(int crateNumber) { return "BuyCrt" + std::to_string(crateNumber); }

// ---- settings and records
inline const std::string kMusicMuted = "MusicMuted";        // 1: the music is off
inline const std::string kSoundMuted = "SoundMuted";        // 1: the sound effects are off
inline const std::string kEndlessBest = "EndlessBest";      // most crates counted in one endless run
inline const std::string kFurthestLevel = "FurthestLevel";  // N of the furthest LevelN reached
inline const std::string kFirstDropDone = "FirstDropDone";  // 1: the player has dropped a crate
inline const std::string kEndlessBestStreak = "EndlessBestStreak";  // longest perfect streak in one endless run
inline const std::string kVibrationOff = "VibrationOff";    // 1: no buzz on landings (phones)
// 1: reduced motion on, 2: off; 0 (never chosen): as the system prefers (a
// browser's prefers-reduced-motion), off on the desktop.
inline const std::string kReducedMotion = "ReducedMotion";

inline const std::string kDailyLastDay = "DailyLastDay";    // YYYYMMDD of the last daily tower played
inline const std::string kDailyStreak = "DailyStreak";      // days in a row up to that day
// "DailyBest20261225": most crates counted in one daily tower of that day.
inline const std::string kDailyBestPrefix = "DailyBest";
inline const std::string kGhostHidden = "GhostHidden";      // 1: the best run's ghost tower is not shown
// The best run's ghost tower: "GhostEndless" or "GhostDaily" followed by
// Crates, Counted, Base, Day (the daily's) and 1, 2, ... (see BestGhost).
inline const std::string kGhostPrefix = "Ghost";

// "Level1Done" … : 1 once LevelN has been completed.
inline std::string levelDoneKey(int levelNumber) { return "Level" + std::to_string(levelNumber) + "Done"; }

// "Level1Stars" … : the most stars (1 to 3) LevelN has earned; never lowered.
inline std::string levelStarsKey(int levelNumber) { return "Level" + std::to_string(levelNumber) + "Stars"; }
inline constexpr int kMostStars = 3;

// N for the scene "LevelN" (N from 1), 0 for any other name.
int levelNumberOf(const std::string& sceneName);
inline std::string levelSceneName(int levelNumber) { return "Level" + std::to_string(levelNumber); }

}  // namespace SavedProgress
}  // namespace cs
