#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// In a level: remembers the furthest numbered level the player has reached
// (the next one when this one is completed; this one when it starts, if it is
// Level 1 or the one before it is done) and which levels are done, for the
// menu's Continue button and level list. Scenes without a number (the bonus
// round) only pass on to the level they lead to.
class LevelProgress : public Described<LevelProgress, Behaviour> {
public:
    void start() override;
    void update() override;

    static void describe(Describe<LevelProgress>& d) { d.name("LevelProgress"); }

private:
    void recordCompletion();
    void reach(int levelNumber);

    bool completionRecorded_ = false;
};

}  // namespace cs
