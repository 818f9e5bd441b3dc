#pragma once

#include "level/CrateSensor.h"
#include "platform/core/Components.h"

namespace cs {

// Adds one crate icon to an on-screen panel for every crate that enters its
// trigger area. It never moves by itself; the icons stay until the level is
// left.
//
// A panel holds only so many icons: with `capacity` set, the oldest icon
// makes room for the newest, and `countText` shows how many crates came in
// all, a number that stays readable however tall the tower grows.
class UiHolder : public Described<UiHolder, CrateSensor> {
public:
    Handle<GameObject> BoxesUI;   // template of one icon
    Handle<GameObject> PanelBox;  // the panel the icons are added to
    int capacity = 0;             // icons the panel shows at most; 0: no limit
    Handle<Text> countText;       // the number of crates that came in

    void onCrateEntered(GameObject& crate) override;

    std::string validate() const override;

    static void describe(Describe<UiHolder>& d)
    {
        d.name("UiHolder")
            .field("BoxesUI", &UiHolder::BoxesUI)
            .field("PanelBox", &UiHolder::PanelBox)
            .field("capacity", &UiHolder::capacity)
            .field("countText", &UiHolder::countText);
    }

private:
    void makeRoom(GameObject& panel);

    int cratesIn_ = 0;
};

}  // namespace cs
