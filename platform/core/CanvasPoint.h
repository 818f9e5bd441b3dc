#pragma once

#include "platform/base/Vec3.h"

namespace cs {

class Runtime;

// Where a world point shows on the 540x960 canvas through the scene's main
// camera (the centre of the canvas when there is no camera).
Vec2 canvasPointOf(const Runtime& runtime, Vec3 world);

}  // namespace cs
