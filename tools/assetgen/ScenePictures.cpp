#include "ScenePictures.h"

#include <cmath>

#include "Noise.h"

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.2831853f;

Color skyAt(float y, float height) {
    const Color top = hex(0x2a64c4);
    const Color middle = hex(0x5fa8e6);
    const Color bottom = hex(0xc4f0fa);
    const float t = y / height;
    return t < 0.55f ? mix(top, middle, smoothstep(0.0f, 0.55f, t)) : mix(middle, bottom, smoothstep(0.55f, 1.0f, t));
}

// Sum of sines: cheap, smooth ridge lines without noise artefacts.
float ridge(float x, float base, float amp, float phase) {
    return base - amp * (0.55f * std::sin(x * 0.021f + phase) + 0.3f * std::sin(x * 0.047f + phase * 2.3f) +
                         0.15f * std::sin(x * 0.11f + phase * 0.7f));
}

}  // namespace

// Two hill layers; the farther one is closer to the sky colour, as haze
// would make it. Both stay faint so the crates remain the focus. `sky` gives
// the colour behind a point, and `top` how far down the picture they start.
template <class Sky>
void paintHills(Canvas& c, float top, float h, Sky&& sky) {
    struct Layer {
        float base, amp, phase;
        Color tint;
        float strength;
    };
    const Layer layers[] = {{top + 50, 26, 1.3f, hex(0x7fb8d0), 0.45f}, {top + 78, 18, 4.1f, hex(0x6aa8b4), 0.6f}};
    for (const Layer& layer : layers) {
        c.fill([&](Vec2 p) { return ridge(p.x, layer.base, layer.amp, layer.phase) - p.y; },
               [&](Vec2 p) {
                   const Color haze = mix(sky(p.y), layer.tint, layer.strength);
                   return mix(haze, sky(h), 0.25f * smoothstep(layer.base - 30, h, p.y));
               });
    }
}

Image makeSky() {
    constexpr int w = 270;
    constexpr int h = 480;
    Canvas c(w, h);
    c.apply([&](Vec2 p, Color) { return skyAt(p.y, h); });
    paintHills(c, 380, h, [&](float y) { return skyAt(y, h); });
    return c.toImage();
}

Image makeDaySky() {
    constexpr int h = 480;
    Canvas c(270, h);
    c.apply([&](Vec2 p, Color) { return skyAt(p.y, h); });
    return c.toImage();
}

Image makeHills() {
    // The backdrop's hills alone, over the bottom of the day sky's colours.
    constexpr int h = 480;
    Canvas c(540, 100, Color{0, 0, 0, 0});
    paintHills(c, 0, 100, [&](float y) { return skyAt(380 + y, h); });
    return c.toImage();
}

Image makeStars() {
    Canvas c(270, 480, Color{1, 1, 1, 0});
    Rng rng(29);
    for (int i = 0; i < 140; ++i) {
        const Vec2 at{rng.uniform(0.0f, 270.0f), rng.uniform(0.0f, 480.0f)};
        const float r = rng.uniform(0.5f, 1.6f);
        const float bright = rng.uniform(0.5f, 1.0f);
        c.fillSolid([&](Vec2 p) { return sdCircle(p, at, r); }, Color{1, 1, 0.95f, bright});
    }
    return c.toImage();
}

Image makeCloud() {
    constexpr int w = 256;
    constexpr int h = 128;
    struct Puff {
        Vec2 c;
        float r;
    };
    const Puff puffs[] = {{{72, 76}, 30}, {{116, 58}, 38}, {{164, 64}, 33}, {{204, 82}, 24}, {{46, 90}, 20}};
    auto shape = [&](Vec2 p) {
        float d = sdBox(p, {40, 78}, {220, 106}, 14);
        for (const Puff& puff : puffs) d = smoothMin(d, sdCircle(p, puff.c, puff.r), 10.0f);
        // A little noise on the distance makes the rim billow.
        return d + 3.0f * (fbm(p.x * 0.06f, p.y * 0.06f, 5, 3) - 0.5f);
    };
    Canvas c(w, h, Color{1, 1, 1, 0});
    c.apply([&](Vec2 p, Color) {
        const float d = shape(p);
        const float alpha = smoothstep(1.5f, -7.0f, d) * 0.96f;
        // Lit from above: white crown, a cool grey belly.
        const Color col = mix(hex(0xffffff), hex(0xcfdcec), smoothstep(50.0f, 108.0f, p.y));
        return withAlpha(col, alpha);
    });
    return c.toImage();
}

namespace {

constexpr int kPlatformW = 512;
constexpr int kPlatformH = 128;
constexpr float kGrassTop = 10.0f;

// Everything along x is periodic in kPlatformW so the slab tiles: the wave
// frequencies are whole cycles across the width.
float cycles(float x, float n) { return x * kTwoPi * n / static_cast<float>(kPlatformW); }

float grassBottom(float x) { return 30.0f + 4.0f * std::sin(cycles(x, 9)) + 2.5f * std::sin(cycles(x, 23) + 1.0f); }

void paintEarth(Canvas& c) {
    c.fill([](Vec2 p) { return kGrassTop + 6 - p.y; },
           [](Vec2 p) {
               // 1/16 px per lattice cell: 512 / 16 = 32 cells repeat exactly.
               const float n = fbm(p.x / 16.0f, p.y / 16.0f, 17, 4, 32);
               const float depth = (p.y - kGrassTop) / (kPlatformH - kGrassTop);
               const Color earth = mix(hex(0x9a6a3e), hex(0x6a4226), depth);
               return shade(earth, 0.82f + 0.36f * n);
           });
}

void paintStones(Canvas& c) {
    Rng rng(23);
    for (int i = 0; i < 22; ++i) {
        const Vec2 at{rng.uniform(0.0f, kPlatformW), rng.uniform(50.0f, 118.0f)};
        const Vec2 half{rng.uniform(6.0f, 15.0f), rng.uniform(4.5f, 9.0f)};
        const float angle = rng.uniform(-0.35f, 0.35f);
        const float tone = rng.uniform(0.85f, 1.12f);
        const std::uint32_t seed = 40 + static_cast<std::uint32_t>(i);
        // Draw the copy shifted by one width too, so stones crossing the
        // edge continue on the other side.
        for (float shift : {-static_cast<float>(kPlatformW), 0.0f, static_cast<float>(kPlatformW)}) {
            const Vec2 centre = at + Vec2{shift, 0};
            auto stone = [=](Vec2 p) {
                const Vec2 q = rotate(p - centre, angle);
                // Noise on the outline turns the rounded box into a pebble.
                const float lumpy = 2.5f * (valueNoise(q.x * 0.25f, q.y * 0.25f, seed) - 0.5f);
                return sdBox(q, half * -1.0f, half, std::min(half.x, half.y) * 0.8f) + lumpy;
            };
            const float reach = std::max(half.x, half.y) + 6.0f;
            const Vec2 lo = centre - Vec2{reach, reach};
            const Vec2 hi = centre + Vec2{reach, reach};
            if (hi.x < 0 || lo.x > kPlatformW) continue;
            c.fillWithin(lo, hi, [&](Vec2 p) { return stone(p - Vec2{1.0f, 2.0f}); },
                         [](Vec2) { return Color{0.15f, 0.08f, 0.03f, 0.45f}; });
            c.fillWithin(lo, hi, [&](Vec2 p) { return stone(p) - 1.0f; }, [](Vec2) { return hex(0x3e3228); });
            c.fillWithin(lo, hi, stone, [&](Vec2 p) {
                const float lit = clamp01(((centre.y - p.y) / half.y + (centre.x - p.x) / half.x) * 0.4f + 0.5f);
                const float grit = valueNoise(p.x * 0.5f, p.y * 0.5f, seed + 7);
                return shade(mix(hex(0x7a6e60), hex(0xbcb0a0), lit), tone * (0.92f + 0.16f * grit));
            });
        }
    }
}

void paintGrass(Canvas& c) {
    // Shadow the grass throws onto the earth just below it.
    c.fillSolid([](Vec2 p) { return p.y - grassBottom(p.x) - 5.0f; }, Color{0.2f, 0.1f, 0.02f, 0.35f});
    auto strip = [](Vec2 p) { return std::max(kGrassTop - p.y, p.y - grassBottom(p.x)); };
    c.fillSolid([&](Vec2 p) { return strip(p) - 1.2f; }, hex(0x2e5a14));
    c.fill(strip, [](Vec2 p) {
        const float blades = valueNoise(p.x / 2.0f, p.y / 12.0f, 29, kPlatformW / 2);
        const float t = clamp01((p.y - kGrassTop) / 20.0f);
        return shade(mix(hex(0x9ee05a), hex(0x4e9a26), t), 0.9f + 0.2f * blades);
    });
    // Tufts poking up above the strip, placed periodically for tiling.
    Rng rng(31);
    for (int i = 0; i < 48; ++i) {
        const float x = (static_cast<float>(i) + rng.uniform(0.0f, 0.8f)) * kPlatformW / 48.0f;
        const float tall = rng.uniform(4.0f, 9.0f);
        const float lean = rng.uniform(-2.5f, 2.5f);
        for (float shift : {-static_cast<float>(kPlatformW), 0.0f, static_cast<float>(kPlatformW)}) {
            const std::vector<Vec2> blade{{x + shift - 3, kGrassTop + 2}, {x + shift + lean, kGrassTop - tall},
                                          {x + shift + 3, kGrassTop + 2}};
            const Vec2 lo{x + shift - 6, 0};
            const Vec2 hi{x + shift + 6, kGrassTop + 4};
            if (hi.x < 0 || lo.x > kPlatformW) continue;
            c.fillWithin(lo, hi, [&](Vec2 p) { return sdPolygon(p, blade) - 0.6f; }, [](Vec2) { return hex(0x2e5a14); });
            c.fillWithin(lo, hi, [&](Vec2 p) { return sdPolygon(p, blade); }, [](Vec2) { return hex(0x8ed44e); });
        }
    }
    // Bright rim along the top edge.
    c.fillSolid([](Vec2 p) { return std::abs(p.y - (kGrassTop + 2.0f)) - 1.0f; }, Color{0.85f, 1.0f, 0.6f, 0.5f});
}

}  // namespace

Image makePlatform() {
    Canvas c(kPlatformW, kPlatformH);
    paintEarth(c);
    paintStones(c);
    paintGrass(c);
    // Darker toward the bottom so the slab reads as having depth.
    c.apply([](Vec2 p, Color col) { return shade(col, 1.0f - 0.25f * smoothstep(60.0f, kPlatformH, p.y)); });
    return c.toImage();
}

}  // namespace assetgen
