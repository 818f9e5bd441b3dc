#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace cs {

// One step of a level's ramp (level data only, on a child of the SwingRamp's
// object): from `fromCrate` counted crates on, the held crate swings at
// `speed`, and a wind blows its whole swing (both limits and the point where
// crates appear) up to `wind` to one side. `announce` is said once when the
// step begins ("Faster!", "Wind!"; empty says nothing).
class RampStage final : public Described<RampStage, Behaviour> {
public:
    int fromCrate = 0;
    float speed = 3.0f;   // world units per second, the swing's pace either way
    float wind = 0.0f;    // the strongest gust: world units the swing is blown aside
    std::string announce;

    std::string validate() const override;

    static void describe(Describe<RampStage>& d)
    {
        d.name("RampStage")
            .field("fromCrate", &RampStage::fromCrate)
            .field("speed", &RampStage::speed)
            .field("wind", &RampStage::wind)
            .field("announce", &RampStage::announce);
    }
};

}  // namespace cs
