#pragma once

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class CameraFollow;
class SettingsStore;

// The level manager: one per level scene. It registers itself, clears the
// run-end flags and copies the thirteen crate templates; it counts every box
// that a marker reports, pays and stores its coins, zooms the view on every
// third box where the level allows it, and shows the two end panels.
class GameManager : public Described<GameManager, Behaviour> {
public:
    // ---- run-wide values, shared by every part of the game for the whole run
    static Handle<GameManager> instan;  // the live level manager
    static bool gameover;                // the run ended in the crash zone
    static bool LevelCompleted;          // the run ended with the goal reached
    static bool countbool;               // zoom steps are on in this level
    static int TotalCoins;               // the level side's copy of the stored balance

    // The run is on while it has ended neither way.
    static bool runIsOn() { return !gameover && !LevelCompleted; }
    // True once any level manager has registered in this run of the program.
    static bool everRegistered() { return everRegistered_; }
    // Back to the values the program starts with (tests start each case from here).
    static void resetRunWideValues();

    // ---- level data
    std::string LevelName;
    float min_X = -2.3f;
    float max_X = 2.3f;
    float move_Speed = 2.0f;
    Handle<Camera> ViewCam;
    Handle<CameraFollow> cameraScript;
    Handle<GameObject> CoinUi;
    Handle<Text> cointext;
    int Coins = 0;
    int surv = 0;
    Handle<Text> survv;
    Handle<GameObject> gameOverUI;
    Handle<GameObject> LevelCompleteUI;
    Handle<Text> Coinstxt;
    Handle<Text> Coinslvl;
    Handle<GameObject> GameSound;
    Handle<GameObject> LostSound;
    Handle<GameObject> WonSound;
    Handle<GameObject> ButtonSFX;
    Handle<GameObject> Container;
    Handle<GameObject> DefaultCrateSpawner;
    // BuyCrateSpawner, BuyCrateSpawner2 … BuyCrateSpawner12: shop crates 1 to 12.
    std::array<Handle<GameObject>, 12> BuyCrateSpawners;

    void awake() override;
    void start() override;
    void update() override;

    void MoveCamera();
    void GameOver();
    void LevelComplete();
    void NextLevel();
    void RestartLevel();
    // The rewarded-video prize: 50 coins on the run-wide balance, stored at
    // once. It touches only run-wide values, so it works after the level that
    // registered the manager has been left.
    static void rewarded(SettingsStore& store);
    // The reward as the ad side grants it: through the registered manager,
    // so nothing happens before any level has registered one in this run.
    // Returns whether the coins were granted.
    static bool grantReward(SettingsStore& store);
    // Rewards paid in this run of the program; the screen shows each new one.
    static int rewardsPaid() { return rewardsPaid_; }

    // Boxes counted since the last zoom step.
    int zoomCount() const { return count; }

    static void describe(Describe<GameManager>& d);

private:
    void copyCrateTemplates();

    int count = 0;
    static bool everRegistered_;
    static int rewardsPaid_;
};

}  // namespace cs
