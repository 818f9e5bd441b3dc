#pragma once

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class SettingsStore;

// The level manager: one per level scene. It registers itself, clears the
// run-end flags and copies the thirteen crate templates; it counts every box
// that a marker reports, pays and stores its coins, zooms the view on every
// third box where the level allows it, and shows the two end panels.
//
// The level manager stands on the game's ground floor (README.md): the
// camera, the crates, the shop and the rest read its run-wide values, and it
// reaches none of them. A zoom step widens ViewCam; the camera's follower
// sees its own camera widen and lifts its target by as much.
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
    // Back to the values the program starts with (tests start each case from here).
    static void resetRunWideValues();

    // ---- level data
    std::string LevelName;
    float min_X = -2.3f;
    float max_X = 2.3f;
    float move_Speed = 2.0f;
    Handle<Camera> ViewCam;
    // The camera's follower (camera/CameraFollow), named by level data; it
    // follows the view's widening by itself, so the manager never writes to it.
    Handle<Behaviour> cameraScript;
    // Zoom steps widen the view only while its size stays within this (0: no
    // limit), so that a crate stays big enough to see; the endless level sets it.
    float maxViewSize = 0.0f;
    Handle<GameObject> CoinUi;
    Handle<Text> cointext;
    int Coins = 0;
    int surv = 0;
    Handle<Text> survv;
    Handle<GameObject> gameOverUI;
    // Seconds between the crash and its panel (0: at once): the camera's last
    // look at the tower (CrashPullBack) runs meanwhile.
    float gameOverPanelAfter = 0.0f;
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
    void ShowGameOverPanel();
    void LevelComplete();
    void NextLevel();
    void RestartLevel();
    // The rewarded-video prize: 50 coins on the stored balance, in one write,
    // from wherever the video was watched (menu, shop or level). The level
    // side's copy becomes the new balance, and a level that is live counts
    // the coins among its run's coins, so its HUD and end panels show them.
    // Returns the new balance, for the other copies to follow.
    static int rewarded(SettingsStore& store);
    // Rewards paid in this run of the program; the screen shows each new one.
    static int rewardsPaid() { return rewardsPaid_; }

    // Boxes counted since the last zoom step.
    int zoomCount() const { return count; }
    // The crate whose template copy makes this level's boxes: 1 to 12 for the
    // shop's crates, 0 for the default crate, -1 when no template was on.
    int crateInPlay() const { return crateInPlay_; }
    // The crate the stored crate states say is equipped: the highest-numbered
    // one stored as equipped (the shop shows that one), or 0 when none is.
    static int storedEquippedCrate(SettingsStore& store);

    static void describe(Describe<GameManager>& d);

private:
    void copyCrateTemplates();
    // Once per run of the program: the crate templates' active flags are not
    // saved, so the first level switches on the template of the stored choice.
    void followStoredCrateChoice();
    // The run's coins on the HUD and on whichever end panel is up.
    void showRunCoins();

    int count = 0;
    int crateInPlay_ = -1;
    static bool crateChoiceFollowed_;
    static int rewardsPaid_;
};

}  // namespace cs
