#pragma once

#include "platform/base/Canvas.h"
#include "platform/base/Vec3.h"

namespace cs {

// Where the ad overlays sit on the reference canvas (pixels, top-left origin).
// The drawing and the ad network's hit tests both read these.
struct AdRect {
    float x, y, w, h;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

namespace AdLayout {
inline constexpr float kBannerHeight = 80.0f;
inline constexpr AdRect kScreen{0.0f, 0.0f, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
inline constexpr AdRect kBanner{0.0f, kScreen.h - kBannerHeight, kScreen.w, kBannerHeight};
inline constexpr AdRect kSkip{388.0f, 24.0f, 128.0f, 56.0f};
inline constexpr AdRect kCountdown{24.0f, 24.0f, 56.0f, 56.0f};
}  // namespace AdLayout

}  // namespace cs
