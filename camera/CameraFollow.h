#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Eases its object (the level's camera) toward targetPos every frame. The
// level manager lifts the target on zoom steps; the camera follows smoothly
// and never overshoots.
class CameraFollow : public Described<CameraFollow, Behaviour> {
public:
    Vec3 targetPos;  // taken from the object's own position before the first frame

    void start() override;
    void update() override;

    static void describe(Describe<CameraFollow>& d) { d.name("CameraFollow"); }

private:
    float smoothMove = 1.0f;  // fraction of the remaining distance per second
};

}  // namespace cs
