/*
 * Draws the interface pictures by laying shapes over one another on a Canvas, so the order of the
 * calls decides what stays visible. Each shape is a function giving a signed distance, negative
 * inside: adding a constant shrinks it, std::min joins two shapes, std::max keeps their overlap,
 * and abs(d) - w leaves a band reaching w to either side of the edge. Colours are either one value
 * or a function of the point, which makes the gradients. The box icon and the home-screen icon
 * share paintMiniCrate.
 */
#include "UiPictures.h"

#include <cmath>

#include "Painters.h"

namespace assetgen {
namespace {

struct ButtonPalette {
    Color top;
    Color bottom;
    Color border;
    Color lip;
};

// Orange leaves the switch for the final return, which also serves any value outside the enum.
ButtonPalette buttonPalette(ButtonColor color) {
    switch (color) {
        case ButtonColor::Blue: return {hex(0x8ad2ff), hex(0x2a78e0), hex(0x164690), hex(0x0f3470)};
        case ButtonColor::Green: return {hex(0xa6ee72), hex(0x38a838), hex(0x1c661c), hex(0x134a13)};
        case ButtonColor::Orange: break;
    }
    return {hex(0xffe066), hex(0xff9418), hex(0xb05400), hex(0x803c00)};
}

}  // namespace

Image makeButton(ButtonColor color) {
    constexpr float w = 256;
    constexpr float h = 96;
    constexpr float radius = 28;
    constexpr float lip = 7;  // how far the button stands off its base
    const ButtonPalette pal = buttonPalette(color);
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    // Base and face are the same size, with the base 7 pixels lower: the face spans y 2 to 87, the
    // base 9 to 94.
    auto base = [&](Vec2 p) { return sdBox(p, {2, 2 + lip}, {w - 2, h - 2}, radius); };
    auto face = [&](Vec2 p) { return sdBox(p, {2, 2}, {w - 2, h - 2 - lip}, radius); };
    // The joined outline goes down first, and the next two layers are drawn 3 pixels smaller,
    // which leaves it showing as the border.
    c.fillSolid([&](Vec2 p) { return std::min(base(p), face(p)); }, pal.border);
    // Must come before the face, which covers all but a strip at the bottom: the lip reaches down
    // to y 91, the face to 84.
    c.fillSolid([&](Vec2 p) { return base(p) + 3.0f; }, pal.lip);
    const float faceTop = 2;
    // Ends the face gradient and, less 14, keeps the darker line further down to y 73 and below.
    const float faceBottom = h - 2 - lip;
    c.fill([&](Vec2 p) { return face(p) + 3.0f; },
           [&](Vec2 p) { return mix(pal.top, pal.bottom, smoothstep(faceTop, faceBottom, p.y)); });
    // Glossy highlight across the upper half, fading downwards.
    c.fill([&](Vec2 p) { return sdBox(p, {16, 9}, {w - 16, 40}, 16); },
           [&](Vec2 p) { return Color{1, 1, 1, 0.5f * (1.0f - smoothstep(9.0f, 40.0f, p.y)) + 0.05f}; });
    // Soft darker line just inside the bottom edge of the face.
    c.fillSolid([&](Vec2 p) { return std::max(std::abs(face(p) + 5.0f) - 1.5f, faceBottom - 14.0f - p.y); },
                withAlpha(pal.border, 0.35f));
    return c.toImage();
}

Image makePanel() {
    constexpr float w = 400;
    constexpr float h = 500;
    constexpr float radius = 30;
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    auto shape = [&](Vec2 p) { return sdBox(p, {2, 2}, {w - 2, h - 2}, radius); };
    c.fill(shape, [&](Vec2 p) { return mix(hex(0x1c2546, 0.84f), hex(0x0c1024, 0.88f), p.y / h); });
    // Covers distances from -5 to 0, a border 5 pixels wide lying wholly inside the panel's edge.
    c.fillSolid([&](Vec2 p) { return std::abs(shape(p) + 2.5f) - 2.5f; }, hex(0xe6eeff, 0.92f));
    // Faint second line gives the border a bevelled, framed look.
    c.fillSolid([&](Vec2 p) { return std::abs(shape(p) + 10.0f) - 0.75f; }, hex(0xe6eeff, 0.22f));
    return c.toImage();
}

namespace {

// Miniature of the default crate with only the details that survive at
// icon size: frame, boards and the diagonal brace.
void paintMiniCrate(Canvas& c, Vec2 mn, float size) {
    const Vec2 mx = mn + Vec2{size, size};
    // The frame takes 18% of the side all round: 3.78 pixels on a 21-pixel crate.
    const float rail = size * 0.18f;
    const Vec2 inMin = mn + Vec2{rail, rail};
    const Vec2 inMax = mx - Vec2{rail, rail};
    c.fillSolid([&](Vec2 p) { return sdBox(p, mn, mx); }, hex(0x3a2210));
    // Inset by 1.2 pixels, so the dark square beneath remains as an outline. That width does not
    // grow with the crate.
    c.fillSolid([&](Vec2 p) { return sdBox(p, mn + Vec2{1.2f, 1.2f}, mx - Vec2{1.2f, 1.2f}); }, hex(0xa86c34));
    c.fill([&](Vec2 p) { return sdBox(p, inMin, inMax); },
           [&](Vec2 p) {
               // Splits the inside into three upright boards, numbered 0 to 2; the middle one is
               // darker, so the joints show.
               const int board = static_cast<int>((p.x - inMin.x) / ((inMax.x - inMin.x) / 3.0f));
               return shade(hex(0xe8b878), board % 2 ? 0.92f : 1.04f);
           });
    // The brace runs from bottom left to top right, and the overlap with the inner square cuts its
    // ends off at the frame.
    c.fillSolid([&](Vec2 p) { return std::max(sdBar(p, {inMin.x, inMax.y}, {inMax.x, inMin.y}, size * 0.08f), sdBox(p, inMin, inMax)); },
                hex(0x8a5428));
    bevelRect(c, mn + Vec2{1.2f, 1.2f}, mx - Vec2{1.2f, 1.2f}, 1.5f, 1.25f, 0.75f);
    strokeRect(c, inMin - Vec2{0.5f, 0.5f}, inMax + Vec2{0.5f, 0.5f}, 0.8f, hex(0x3a2210, 0.6f));
}

}  // namespace

// With a side of 21, the lower crates span x 2.5 to 23.5 and 24.5 to 45.5, standing on y 46. The
// third sits centred above them, from y 4 to 25.
Image makeBoxIcon() {
    Canvas c(48, 48);
    const float s = 21;
    paintMiniCrate(c, {2.5f, 48 - 2 - s}, s);
    paintMiniCrate(c, {48 - 2.5f - s, 48 - 2 - s}, s);
    paintMiniCrate(c, {24 - s * 0.5f, 48 - 2 - 2 * s}, s);
    return c.toImage();
}

Image makeAppIcon() { return makeHomeScreenIcon(256, IconShape::RoundedTile); }

Image makeHomeScreenIcon(int pixels, IconShape shape) {
    // Drawn on a 256-unit square, scaled to `pixels`. A full-bleed icon is
    // sky to every edge, its picture shrunk to fit the middle circle (80% across) that every
    // launcher's mask (circle, squircle, rounded square) leaves whole.
    const bool full = shape == IconShape::FullBleed;
    const float k = static_cast<float>(pixels) / 256.0f;
    const float size = static_cast<float>(pixels);
    const float zoom = full ? 0.7f : 1.0f;
    // Turns icon units into pixels, shrinking towards the centre at 128. At 512 pixels and full
    // bleed, 200 becomes 178.4 after the zoom and 356.8 on the canvas.
    auto at = [&](float x, float y) { return Vec2{(128 + (x - 128) * zoom) * k, (128 + (y - 128) * zoom) * k}; };
    // Without margin or rounding the tile is the whole canvas, so full bleed leaves no clear
    // corners.
    const float edge = full ? 0.0f : 4 * k;
    const float radius = full ? 0.0f : 48 * k;
    Canvas c(pixels, pixels);
    auto tile = [&](Vec2 p) { return sdBox(p, {edge, edge}, {size - edge, size - edge}, radius); };
    c.fill(tile, [&](Vec2 p) { return mix(hex(0x3a8ee0), hex(0xa8dcff), smoothstep(edge, size - edge, p.y)); });
    // Ground along the bottom of the tile, clipped to its rounded corners.
    const float groundTop = at(0, 200).y;
    c.fill([&](Vec2 p) { return std::max(tile(p), groundTop - p.y); },
           [&](Vec2 p) { return mix(hex(0x6cc04a), hex(0x3c7a2a), smoothstep(groundTop, size - edge, p.y)); });
    const float crate = 58;
    // `at` scales positions only; a crate's side needs the same zoom and scale, or the stack would
    // come apart.
    const float drawn = crate * zoom * k;
    paintMiniCrate(c, at(128 - crate - 2, 200 - crate), drawn);
    paintMiniCrate(c, at(128 + 2, 200 - crate), drawn);
    paintMiniCrate(c, at(128 - crate * 0.5f + 6, 200 - 2 * crate - 1), drawn);
    // The next crate on its way, hanging off-centre from the top edge.
    const Vec2 hang = at(192, 16);
    // The rope starts at the tile's edge rather than at a zoomed point, so it reaches the top in
    // both shapes.
    c.fillSolid([&](Vec2 p) { return std::max(sdSegment(p, {hang.x, edge}, hang, 2.5f * k), tile(p)); }, hex(0x3a2210));
    // In icon units this crate spans y 16 to 74, clear of the stack, whose top is at 83.
    paintMiniCrate(c, {hang.x - drawn * 0.5f, hang.y}, drawn);
    if (!full)  // a launcher's mask draws its own outline
        c.fillSolid([&](Vec2 p) { return std::abs(tile(p) + 2.0f * k) - 2.0f * k; }, hex(0x1c3a66, 0.8f));
    return c.toImage();
}

Image makeCoin() {
    Canvas c(64, 64);
    const Vec2 centre{32, 32};
    const Color deep = hex(0x8a5208);
    const Color gold = hex(0xf6c02c);
    const Color pale = hex(0xfff0a0);
    c.fillSolid([&](Vec2 p) { return sdCircle(p, centre, 30.0f); }, hex(0x5a3404));
    // Rim: lit top-left, dark bottom-right.
    c.fill([&](Vec2 p) { return sdCircle(p, centre, 28.5f); },
           [&](Vec2 p) { return mix(pale, deep, clamp01((p.x + p.y - 10.0f) / 100.0f)); });
    // Face is sunk into the rim, so its gradient runs the other way.
    c.fillSolid([&](Vec2 p) { return sdCircle(p, centre, 22.5f); }, withAlpha(deep, 0.9f));
    // One pixel smaller than the dark disc beneath, which leaves a thin line between rim and face.
    c.fill([&](Vec2 p) { return sdCircle(p, centre, 21.5f); },
           [&](Vec2 p) { return mix(mix(gold, deep, 0.35f), gold, clamp01((p.x + p.y - 20.0f) / 80.0f)); });
    const std::vector<Vec2> star = starPolygon(centre + Vec2{0, 1}, 14.0f, 6.0f, 5);
    c.fillSolid([&](Vec2 p) { return sdPolygon(p, star); }, withAlpha(deep, 0.7f));
    std::vector<Vec2> raised = star;
    // The raised star moves up and to the left, so the dark one below shows along its lower right
    // edges like a shadow.
    for (Vec2& v : raised) v = v - Vec2{0.8f, 1.0f};
    c.fill([&](Vec2 p) { return sdPolygon(p, raised); },
           [&](Vec2 p) { return mix(pale, gold, clamp01((p.y - 17.0f) / 28.0f)); });
    // Diagonal shine streak clipped to the coin.
    c.fillSolid([&](Vec2 p) { return std::max(sdSegment(p, {14, 34}, {34, 14}, 3.0f), sdCircle(p, centre, 28.5f)); },
                Color{1, 1, 1, 0.45f});
    paintSparkle(c, {19, 17}, 7.0f, Color{1, 1, 1, 0.95f});
    return c.toImage();
}

Image makeRuby() {
    Canvas c(64, 64);
    const GemColors ruby{hex(0xff9090), hex(0xe01830), hex(0x6e0410), hex(0x360206)};
    paintGem(c, {32, 28.5f}, 27.0f, ruby);
    return c.toImage();
}

Image makeRing() {
    Canvas c(128, 128);
    const Vec2 centre{64, 64};
    // A solid band from radius 48 to 60; the fainter one below runs from 42.5 to 45.5.
    c.fillSolid([&](Vec2 p) { return std::fabs(sdCircle(p, centre, 54.0f)) - 6.0f; }, Color{1, 1, 1, 1});
    c.fillSolid([&](Vec2 p) { return std::fabs(sdCircle(p, centre, 44.0f)) - 1.5f; }, Color{1, 1, 1, 0.5f});
    return c.toImage();
}

Image makeStar() {
    Canvas c(64, 64);
    const Vec2 centre{32, 34};
    const std::vector<Vec2> outline = starPolygon(centre, 30.0f, 13.0f, 5);
    // Smaller than the outline around the same centre, so the brown star beneath shows as a
    // border.
    const std::vector<Vec2> face = starPolygon(centre, 25.0f, 10.5f, 5);
    c.fillSolid([&](Vec2 p) { return sdPolygon(p, outline); }, hex(0x8a5208));
    c.fill([&](Vec2 p) { return sdPolygon(p, face); },
           [&](Vec2 p) { return mix(hex(0xfff0a0), hex(0xf6a800), clamp01((p.y - 10.0f) / 44.0f)); });
    paintSparkle(c, {24, 22}, 6.0f, Color{1, 1, 1, 0.9f});
    return c.toImage();
}

}  // namespace assetgen
