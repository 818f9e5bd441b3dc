#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class BoxScript;
class BoxSpawner;

// A second, simpler controller that a level may carry beside its level
// manager. It keeps a coin and a gem counter of its own and shows them every
// frame, shows its gem in one start out of four, drops one designated crate
// on every tap (whatever the run state), and offers button handlers: replay,
// next level, and switching the default crate object for a bought one.
class GameplayController : public Described<GameplayController, Behaviour> {
public:
    std::string LevelName;                       // the level NextLevel loads
    static Handle<GameplayController> instance;  // the first controller of the level
    Handle<BoxSpawner> box_Spawner;              // makes a crate at start and for NewBox
    Handle<BoxScript> currentBox;                // the crate a tap drops
    Handle<GameObject> CoinUi;                   // its sound plays at each award
    Handle<Text> cointext;                       // shows "x " and Coinscollected
    int Coinscollected = 0;
    int coinaward = 3;                           // coins per award, every third MoveCamera
    Handle<GameObject> Gem;                      // shown in one start out of four
    Handle<Text> gemsCounttxt;                   // shows gems and "X"
    int gems = 0;                                // nothing in the game changes it
    Handle<GameObject> DefaultCrate;             // switched off by BuyCrate1
    Handle<GameObject> BuyCrate;                 // switched on by BuyCrate1

    void awake() override;
    void start() override;
    void update() override;

    // Asks for a crate from box_Spawner in half a second, whatever the run state.
    void SpawnNewBox();
    // Counts a call; every third pays coinaward coins and plays the coin sound.
    void MoveCamera();
    // Loads the active level again.
    void RestartGame();
    // Loads the level named LevelName.
    void NextLevel();
    void BuyCrate1();

    static void describe(Describe<GameplayController>& d);

private:
    void DetectInput();
    void NewBox();
    void showGemAtRandom();
    void showCounters();

    int moveCount = 0;  // calls of MoveCamera since the last award, 0 to 2
    bool warnedNoBox = false;
};

}  // namespace cs
