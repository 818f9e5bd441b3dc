#include "app/WatchBanner.h"

#include <string>

#include "platform/base/Canvas.h"
#include "platform/render/OverlayPalette.h"

namespace cs {

namespace {
constexpr Color kStrip{8, 18, 40, 200};
constexpr float kHeight = 44.0f;
}  // namespace

SceneRenderer::Overlay WatchBanner::of(Progress progress)
{
    return [progress = std::move(progress)](SceneRenderer& r) {
        long at = 0;
        long frames = 0;
        if (!progress(at, frames))
            return;
        const float width = static_cast<float>(kCanvasWidth);
        const float top = static_cast<float>(kCanvasHeight) - kHeight;
        const long seconds = at / 60;
        const long total = frames / 60;
        r.drawRect(0.0f, top, width, kHeight, kStrip);
        r.drawText("Replay  " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                       std::to_string(seconds % 60) + " / " + std::to_string(total / 60) + ":" +
                       (total % 60 < 10 ? "0" : "") + std::to_string(total % 60) + "   hold to fast-forward",
                   10.0f, top + 6.0f, width - 20.0f, kHeight - 12.0f, 20, overlay::kGold);
    };
}

}  // namespace cs
