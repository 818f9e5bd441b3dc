#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Plays its object's sound from the start every time a crate starts touching
// the object (the ground, say).
class BoxLandedAudio : public Described<BoxLandedAudio, Behaviour> {
public:
    void onContact(GameObject& other) override;

    static void describe(Describe<BoxLandedAudio>& d) { d.name("BoxLandedAudio"); }
};

}  // namespace cs
