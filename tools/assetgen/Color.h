#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// Straight (non-premultiplied) colour with channels in 0..1. All painting is
// done in float so that layered shading does not band before the final
// quantisation to 8 bits.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// 0xRRGGBB literal, which is how the palettes below are written down.
constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

// Brightness change that keeps alpha: k > 1 lightens, k < 1 darkens.
inline Color shade(Color c, float k) {
    return Color{clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a};
}

inline Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// "Source over" compositing of src onto dst, src alpha scaled by coverage.
inline Color over(Color dst, Color src, float coverage = 1.0f) {
    const float sa = clamp01(src.a * coverage);
    if (sa <= 0.0f) return dst;
    const float outA = sa + dst.a * (1.0f - sa);
    const float keep = dst.a * (1.0f - sa);
    return Color{(src.r * sa + dst.r * keep) / outA, (src.g * sa + dst.g * keep) / outA,
                 (src.b * sa + dst.b * keep) / outA, outA};
}

inline float luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace assetgen
