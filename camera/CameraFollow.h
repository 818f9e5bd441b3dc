#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Eases its object (the level's camera) toward targetPos every frame, and
// never overshoots. When its camera's view widens (the level manager's zoom
// steps grow the orthographic size), the target rises by as much as the
// view grew, so the view's bottom edge comes back to where it was.
//
// Where level data names an object to keep in view (the endless level's
// spawn point), the target also rises whenever that object comes closer
// than `headroom` to the top edge of the view: once the view stops widening,
// the camera climbs with the tower.
class CameraFollow : public Described<CameraFollow, Behaviour> {
public:
    Vec3 targetPos;  // taken from the object's own position before the first frame
    Handle<GameObject> keepInView;
    float headroom = 3.0f;  // world units between keepInView and the view's top edge

    void start() override;
    void update() override;

    static void describe(Describe<CameraFollow>& d)
    {
        d.name("CameraFollow")
            .field("keepInView", &CameraFollow::keepInView)
            .field("headroom", &CameraFollow::headroom);
    }

private:
    void riseWithWidenedView();
    void riseToKeepInView();

    float smoothMove = 1.0f;  // fraction of the remaining distance per second
    float seenViewSize_ = 0.0f;  // the camera's size when the target last followed it
};

}  // namespace cs
