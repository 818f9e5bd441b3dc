#pragma once

#include "level/CrateSensor.h"

namespace cs {

// The marker of the endless level: a trigger area that has every crate
// entering it counted by the level manager and climbs one unit per counted
// crate. It has no goal, so such a run ends only in the crash zone.
//
// Stacked crates rest a little more than a unit apart, so over a tall tower a
// marker climbing whole units falls behind into it and stops counting. With
// `stackLift` set, it climbs instead to that far above where the counted
// crate will rest (one unit above the stack's landed top).
class Survival : public Described<Survival, CrateSensor> {
public:
    float stackLift = 0.0f;  // 0: climb one unit per crate

    void onCrateEntered(GameObject& crate) override;

    static void describe(Describe<Survival>& d) { d.name("Survival").field("stackLift", &Survival::stackLift); }
};

}  // namespace cs
