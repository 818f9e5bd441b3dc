#pragma once

#include "level/CrateSensor.h"

namespace cs {

// The crash sensor. Its trigger area is the crash zone below the stack: a
// crate entering it starts the crash sound and, 0.2 s later, ends the run
// through the level manager. Every entering crate schedules a call of its own.
class BoxDie : public Described<BoxDie, CrateSensor> {
public:
    void onCrateEntered(GameObject& crate) override;

    static void describe(Describe<BoxDie>& d) { d.name("BoxDie").operation("RestartGame", &BoxDie::RestartGame); }

private:
    void RestartGame();
};

}  // namespace cs
