#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// A gem pickup: when an object tagged "Ruby" starts overlapping its trigger
// area, it switches on its pickup sound and hides the gem. It counts nothing.
class GemPickup : public Described<GemPickup, Behaviour> {
public:
    Handle<GameObject> gem;  // hidden at pickup

    void onTrigger(GameObject& other) override;

    static void describe(Describe<GemPickup>& d) { d.name("GemPickup").field("gem", &GemPickup::gem); }
};

}  // namespace cs
