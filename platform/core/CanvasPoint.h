#pragma once

#include "platform/base/Vec3.h"

namespace cs {

class Camera;
class Runtime;

// Where a world point shows on the 540x960 canvas through the scene's main
// camera (the centre of the canvas when there is no camera).
Vec2 canvasPointOf(const Runtime& runtime, Vec3 world);
// The same through a camera the caller has already looked up (finding the
// main camera walks the cameras; a caller placing many points asks once).
Vec2 canvasPointOf(const Camera* camera, Vec3 world);

}  // namespace cs
