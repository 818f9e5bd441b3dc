#include "platform/core/CanvasPoint.h"

#include "platform/base/Canvas.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

Vec2 canvasPointOf(const Runtime& runtime, Vec3 world) { return canvasPointOf(runtime.mainCamera(), world); }

Vec2 canvasPointOf(const Camera* camera, Vec3 world)
{
    constexpr float kWidth = kCanvasWidth;
    constexpr float kHeight = kCanvasHeight;
    if (camera == nullptr || camera->size <= 0.0f)
        return {kWidth / 2.0f, kHeight / 2.0f};
    // As the renderer draws sprites: the view is 2 * size units high, centred on the camera.
    const float pixelsPerUnit = kHeight / (2.0f * camera->size);
    const Vec3 eye = camera->owner()->position();
    return {kWidth / 2.0f + (world.x - eye.x) * pixelsPerUnit, kHeight / 2.0f - (world.y - eye.y) * pixelsPerUnit};
}

}  // namespace cs
