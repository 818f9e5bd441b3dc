#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// One crate. While held it swings between the level manager's limits; a tap
// drops it; half a second after it lands on the platform or another crate it
// declares itself landed and asks the level's spawner for the next crate,
// once, and never while it still hangs.
class BoxScript final : public Described<BoxScript, Behaviour> {
public:
    Handle<GameObject> boxFall;  // holds the landing sound, switched on at the first crate contact
    Handle<GameObject> dropSound;  // holds the sound of the release, played as a held crate is dropped

    void awake() override;
    void start() override;
    void update() override;
    void onContact(GameObject& other) override;
    void onTrigger(GameObject& other) override;

    // The tap check: drops the crate on a tap while the run is on.
    void SpawnBox1();
    void DropBox();

    // State, for tests and the bot.
    bool isHeld() const { return canMove; }
    bool isLost() const { return gameOver; }
    bool ignoresContacts() const { return ignoreCollision; }
    bool ignoresTriggers() const { return ignoreTrigger; }

    static void describe(Describe<BoxScript>& d);

private:
    friend class CrateStack;
    void MoveBox();
    void Landed();
    void RestartGame();
    bool haveManager();
    void settleInStack();
    void judgeFirstLanding(GameObject& other);

    bool canMove = false;
    Body* myBody = nullptr;  // our own body, which lives exactly as long as we do
    bool gameOver = false;
    bool ignoreCollision = false;
    bool ignoreTrigger = false;
    bool landedWhileHeld = false;  // a landing call came while it still hung
    bool askedForNext = false;     // it has asked the spawner for its next crate
    // Made by a spawner and listed in the stack (CrateStack), which takes
    // this crate's tap check over once it has settled and left the updates.
    bool keptInStack = false;
    bool settledInStack = false;
    bool warnedNoManager = false;
    bool judged = false;       // its first landing has been judged (perfect or not)
    bool countedLost = false;  // it has been counted as lost once
};

}  // namespace cs
