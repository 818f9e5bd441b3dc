/*
 * Builds an overlay that asks its source for a strip each time it is drawn, so the text follows
 * the run, and then paints nothing, a foot strip or a full cover.
 */
#include "app/WatchBanner.h"

#include "platform/base/Canvas.h"
#include "platform/render/OverlayPalette.h"

namespace cs {

namespace {
constexpr Color kStrip{8, 18, 40, 200};
constexpr Color kCover{8, 18, 40, 255};
constexpr float kHeight = WatchBanner::kStripHeight;
}  // namespace

std::string WatchBanner::clock(long frames)
{
    // Whole seconds at 60 frames each, the remainder dropped: 3,930 frames give 65 seconds, shown
    // as 1:05.
    const long seconds = frames / 60;
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

SceneRenderer::Overlay WatchBanner::of(Source source)
{
    return [source = std::move(source)](SceneRenderer& r) {
        const Strip strip = source();
        if (strip.text.empty())
            return;
        const float width = static_cast<float>(kCanvasWidth);
        const float height = static_cast<float>(kCanvasHeight);
        if (strip.coversAll) {
            r.drawRect(0.0f, 0.0f, width, height, kCover);
            // Centred by setting the text box's top half a strip height above the middle.
            r.drawText(strip.text, 20.0f, height / 2 - kHeight / 2, width - 40.0f, kHeight, 24, overlay::kGold);
            return;
        }
        const float top = height - kHeight;
        r.drawRect(0.0f, top, width, kHeight, kStrip);
        r.drawText(strip.text, 10.0f, top + 6.0f, width - 20.0f, kHeight - 12.0f, 20, overlay::kGold);
    };
}

}  // namespace cs
