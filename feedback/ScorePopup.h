#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Beside a stack-height marker: where a crate that the marker counts scores,
// a "+3" (the coins it earned) rises from that crate on the canvas and fades.
class ScorePopup : public Described<ScorePopup, Behaviour> {
public:
    Handle<GameObject> Popup;   // a label template, usually with a FadeAway
    Handle<GameObject> Canvas;  // where the copies go

    void start() override;
    void update() override;
    void onTrigger(GameObject& other) override;

    static void describe(Describe<ScorePopup>& d)
    {
        d.name("ScorePopup").field("Popup", &ScorePopup::Popup).field("Canvas", &ScorePopup::Canvas);
    }

private:
    void popUp(int coins);

    int coinsSeen_ = 0;
    Vec3 lastCrate_{};  // where the latest crate to reach the marker was
    bool crateSeen_ = false;
};

}  // namespace cs
