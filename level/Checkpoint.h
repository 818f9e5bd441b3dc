#pragma once

#include "level/CrateSensor.h"
#include "platform/core/Components.h"

namespace cs {

// The marker of a level with a goal: a trigger area that has every crate
// entering it counted by the level manager, climbs one unit per counted crate
// and counts the goal down. While no crate is left it completes the level,
// every frame; a goal counted past 0 in one step completes it once. It reacts
// in every state of the run.
class Checkpoint : public Described<Checkpoint, CrateSensor> {
public:
    int boxesLeft = 0;   // crates still needed; may go below 0
    Handle<Text> count;  // shows "X " and boxesLeft

    void update() override;
    void onCrateEntered(GameObject& crate) override;

    static void describe(Describe<Checkpoint>& d)
    {
        d.name("Checkpoint").field("boxesLeft", &Checkpoint::boxesLeft).field("count", &Checkpoint::count);
    }

private:
    bool goalPassed = false;       // counting has brought boxesLeft to 0 at some point
    bool completedOnPass = false;  // the level has been completed for that
    bool warnedNoManager = false;
};

}  // namespace cs
