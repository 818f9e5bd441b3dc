#pragma once

#include "platform/base/Vec3.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// A short-lived effect: the object drifts, grows and fades out over its life,
// then removes itself. It fades whatever it shows: a label or an image on the
// canvas (velocity in canvas pixels, y down), or a sprite in the world
// (velocity in world units, y up). With reduced motion on it only fades,
// where it is and at its size ("+3", the perfect drop's ring).
class FadeAway : public Described<FadeAway, Behaviour> {
public:
    Vec2 velocity{0.0f, 0.0f};  // per second
    float grow = 0.0f;          // size added per second, as a share of the starting size
    float life = 0.8f;          // seconds

    void start() override;
    void update() override;
    std::string validate() const override;

    float age() const { return age_; }

    static void describe(Describe<FadeAway>& d);

private:
    void show(float share);

    float age_ = 0.0f;
    Color startColor_{};
    Vec2 startSize_{};
};

}  // namespace cs
