#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// "Tap to drop" on the first level of a fresh save: shown until the player
// drops the first crate, then never again.
class TapHint : public Described<TapHint, Behaviour> {
public:
    Handle<GameObject> Hint;

    void start() override;
    void update() override;

    static void describe(Describe<TapHint>& d) { d.name("TapHint").field("Hint", &TapHint::Hint); }

private:
    bool waiting_ = false;
};

}  // namespace cs
