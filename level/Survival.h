#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// The marker of the endless level: a trigger area that has every crate
// entering it counted by the level manager and climbs one unit per counted
// crate. It has no goal, so such a run ends only in the crash zone.
class Survival : public Described<Survival, Behaviour> {
public:
    void onTrigger(GameObject& other) override;

    static void describe(Describe<Survival>& d) { d.name("Survival"); }
};

}  // namespace cs
