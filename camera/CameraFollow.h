#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Eases its object (the level's camera) toward targetPos every frame, and
// never overshoots. When its camera's view widens (the level manager's zoom
// steps grow the orthographic size), the target rises by as much as the
// view grew, so the view's bottom edge comes back to where it was.
//
// Two framing rules move the target further where level data asks for them
// (the endless level does). Their distances are given at the camera's
// starting size and grow with the view, so that they keep their size on the
// screen: the HUD covers the same band of pixels however wide the view is.
// - keepInView (the spawn point): the target rises whenever that object
//   comes closer than `headroom` to the view's top edge, so that once the
//   view stops widening the camera climbs with the tower.
// - keepStackInView: the top of the stack (the ground's, before a crate has
//   landed) stays at least `stackMargin` above the view's bottom edge. This
//   rule wins over the first: a player who cannot see the tower drops blind.
class CameraFollow final : public Described<CameraFollow, Behaviour> {
public:
    Vec3 targetPos;  // taken from the object's own position before the first frame
    Handle<GameObject> keepInView;
    float headroom = 3.0f;  // world units between keepInView and the view's top edge
    bool keepStackInView = false;
    float stackMargin = 1.5f;  // world units between the stack's top and the view's bottom edge

    void start() override;
    void update() override;
    std::string validate() const override;

    static void describe(Describe<CameraFollow>& d)
    {
        d.name("CameraFollow")
            .field("keepInView", &CameraFollow::keepInView)
            .field("headroom", &CameraFollow::headroom)
            .field("keepStackInView", &CameraFollow::keepStackInView)
            .field("stackMargin", &CameraFollow::stackMargin);
    }

private:
    void riseWithWidenedView();
    void frameTarget();

    float smoothMove = 1.0f;  // fraction of the remaining distance per second
    float startSize_ = 0.0f;  // the camera's size before the first frame
    float seenViewSize_ = 0.0f;  // the camera's size when the target last followed it
};

}  // namespace cs
