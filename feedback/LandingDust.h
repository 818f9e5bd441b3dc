#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Beside a crate: when it first lands on the ground or on another crate, a
// puff of dust where it touched and a small dip of the camera, both scaled
// with how fast it came down and capped, so that a hard landing feels heavy
// and a soft one hardly shows.
class LandingDust : public Described<LandingDust, Behaviour> {
public:
    Handle<GameObject> Puff;   // a sprite template with a FadeAway
    float fullImpact = 16.0f;  // world units per second at which the effect is at its largest
    float minImpact = 1.0f;    // slower than this shows nothing
    float maxNudge = 0.12f;    // the dip of the camera at full impact, world units
    float maxPuffScale = 1.6f;  // the puff's size at full impact, against its template

    void update() override;
    void onContact(GameObject& other) override;
    std::string validate() const override;

    // 0 to 1: how strong a landing at this speed looks.
    float strengthOf(float impactSpeed) const;

    static void describe(Describe<LandingDust>& d);

private:
    void puffAt(Vec3 where, float strength);
    void nudgeCamera(float strength);

    float speedBefore_ = 0.0f;  // the crate's speed before this frame's physics
    bool landed_ = false;
};

}  // namespace cs
