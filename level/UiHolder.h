#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Adds one crate icon to an on-screen panel for every crate that enters its
// trigger area. It counts nothing and never moves by itself; the icons stay
// until the level is left.
class UiHolder : public Described<UiHolder, Behaviour> {
public:
    Handle<GameObject> BoxesUI;   // template of one icon
    Handle<GameObject> PanelBox;  // the panel the icons are added to

    void onTrigger(GameObject& other) override;

    static void describe(Describe<UiHolder>& d)
    {
        d.name("UiHolder").field("BoxesUI", &UiHolder::BoxesUI).field("PanelBox", &UiHolder::PanelBox);
    }
};

}  // namespace cs
