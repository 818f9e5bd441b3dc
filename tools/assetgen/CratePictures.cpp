/*
 * Paints the crate pictures from a table of designs, each combining materials, boards, a motif,
 * fasteners and a palette. makeCratePicture looks up one design and composites layers onto a
 * single canvas: body, inlay, panel bevel, frame, overlay, fasteners, lighting and outlines. The
 * order carries the look, because a later layer covers or shades what lies below it. A motif can
 * take part twice, once in paintInlay under the frame and once in paintOverlay on top of it.
 * Shapes are signed distance functions, negative inside, which the painters shift, grow and
 * combine to get shadows, outlines and cut-outs.
 */
#include "CratePictures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Noise.h"
#include "Painters.h"

namespace assetgen {
namespace {

constexpr float kSize = static_cast<float>(kCrateSize);
constexpr float kRail = 18.0f;  // frame rail width, outline included
constexpr Vec2 kInnerMin{kRail, kRail};
constexpr Vec2 kInnerMax{kSize - kRail, kSize - kRail};
constexpr float kPi = 3.14159265f;

// What a surface is made of; decides its texture.
enum class Material { Wood, Steel, Metal, Ice, Rock, Candy, Circuit, Space, Velvet };

// The decoration that makes each skin recognisable at a glance.
enum class Motif {
    DiagonalBrace,
    XBrace,
    StarEmblem,
    StencilStripe,
    BoltedBands,
    TreasureGems,
    Diamonds,
    IceCracks,
    LavaCracks,
    Icing,
    NeonGrid,
    Crown,
    Galaxy,
};

// Chooses the metal heads that paintFasteners sets on the rails: nails go on the corners and the
// middles, rivets on the corners, and studs on the middles and, except with TreasureGems, on the
// corners too.
enum class Fastener { None, Nails, Rivets, Studs };

// body and frame are paired with a dark partner, and materialColor mixes between the two by its
// texture value. The accents belong to the motif and need not be a light and dark pair: for
// Diamonds accent is the light purple of the fields and accentDark the gold of the lines.
struct Palette {
    Color body;
    Color bodyDark;
    Color frame;
    Color frameDark;
    Color accent;
    Color accentDark;
    Color outline;
};

// One row of the table, filled by position, so a change in member order must be made in all rows
// of kDesigns as well. For a Steel body, planks counts the ribs of one corrugated sheet instead of
// separate boards. The painters add offsets to seed, such as 55 for braces and 100 plus the rail
// index for the frame, so that the parts of one crate do not repeat the same noise.
struct CrateDesign {
    Material bodyMaterial;
    Material frameMaterial;
    int planks;  // 0 = one continuous panel
    bool verticalPlanks;
    Motif motif;
    Fastener fastener;
    Palette palette;
    float bodyAlpha;
    std::uint32_t seed;
};

// Index 0 is the default crate, then the twelve shop skins in shop order.
const std::array<CrateDesign, kCrateSkinCount + 1> kDesigns{{
    // Classic pine crate.
    {Material::Wood, Material::Wood, 4, true, Motif::DiagonalBrace, Fastener::Nails,
     {hex(0xe8b878), hex(0xb98346), hex(0xa86c34), hex(0x6e4220), hex(0xe8b878), hex(0x6e4220), hex(0x3a2210)},
     1.0f, 11},
    // 01 red barn: red boards, white trim and a white X like a barn door.
    {Material::Wood, Material::Wood, 4, true, Motif::XBrace, Fastener::Nails,
     {hex(0xc8392e), hex(0x8e2019), hex(0xf2ece0), hex(0xc4bcae), hex(0xf2ece0), hex(0x8e2019), hex(0x3a0e0a)},
     1.0f, 21},
    // 02 blue painted boards with a star roundel.
    {Material::Wood, Material::Wood, 4, false, Motif::StarEmblem, Fastener::Nails,
     {hex(0x3f7fd0), hex(0x2a5ea8), hex(0x1f4a8a), hex(0x14305c), hex(0xfff4d6), hex(0x16325e), hex(0x0c1a33)},
     1.0f, 31},
    // 03 olive military crate with a stencilled stripe and steel corners.
    {Material::Wood, Material::Wood, 4, false, Motif::StencilStripe, Fastener::Rivets,
     {hex(0x6f7a3a), hex(0x525c28), hex(0x4c5524), hex(0x323816), hex(0xe2d48a), hex(0x2a2e14), hex(0x1a1c0c)},
     1.0f, 41},
    // 04 ribbed steel with bolted bands.
    {Material::Steel, Material::Metal, 6, true, Motif::BoltedBands, Fastener::Rivets,
     {hex(0xc9d0d8), hex(0x8d96a0), hex(0x8a939e), hex(0x505862), hex(0x6c7580), hex(0x3c434c), hex(0x1c2026)},
     1.0f, 51},
    // 05 golden treasure crate with set gems.
    {Material::Metal, Material::Metal, 3, false, Motif::TreasureGems, Fastener::Studs,
     {hex(0xffd766), hex(0xc99622), hex(0xb07a1c), hex(0x6e4610), hex(0xfff0a8), hex(0x8a5a10), hex(0x3e2606)},
     1.0f, 61},
    // 06 purple boards with a harlequin diamond inlay.
    {Material::Wood, Material::Wood, 4, false, Motif::Diamonds, Fastener::Nails,
     {hex(0x8c4fc4), hex(0x6a3498), hex(0x4e2474), hex(0x30144a), hex(0xc79cf0), hex(0xf0c860), hex(0x1e0c30)},
     1.0f, 71},
    // 07 ice block, slightly see-through, with white cracks.
    {Material::Ice, Material::Ice, 0, true, Motif::IceCracks, Fastener::None,
     {hex(0xcdf2ff), hex(0x7cc8ec), hex(0xf0fbff), hex(0xa6dcf2), hex(0xffffff), hex(0x4a9ccc), hex(0x2a6c96)},
     0.86f, 81},
    // 08 basalt with glowing lava running through the cracks.
    {Material::Rock, Material::Rock, 0, true, Motif::LavaCracks, Fastener::None,
     {hex(0x4a3430), hex(0x1c1414), hex(0x2e2422), hex(0x120c0c), hex(0xffd650), hex(0xff5a0a), hex(0x080404)},
     1.0f, 91},
    // 09 candy stripes under a layer of icing with sprinkles.
    {Material::Candy, Material::Wood, 0, true, Motif::Icing, Fastener::None,
     {hex(0xfff4f8), hex(0xf26fa8), hex(0xf48cbc), hex(0xd85a94), hex(0xfffafc), hex(0xf6c6dc), hex(0x7a1c48)},
     1.0f, 101},
    // 10 dark cyber crate with a glowing cyan grid.
    {Material::Circuit, Material::Metal, 0, true, Motif::NeonGrid, Fastener::None,
     {hex(0x1a2440), hex(0x0a0f1e), hex(0x2c3448), hex(0x12182a), hex(0x3ff4ff), hex(0xff3fd0), hex(0x04060c)},
     1.0f, 111},
    // 11 royal blue velvet, gold frame and crown.
    {Material::Velvet, Material::Metal, 0, true, Motif::Crown, Fastener::Studs,
     {hex(0x2848a8), hex(0x0e1c58), hex(0xf4c84a), hex(0xa0741a), hex(0xffd860), hex(0x8a5a10), hex(0x0a0e2a)},
     1.0f, 121},
    // 12 night sky with stars and a rainbow band.
    {Material::Space, Material::Metal, 0, true, Motif::Galaxy, Fastener::None,
     {hex(0x6a3aa8), hex(0x0c0822), hex(0x3a2c6a), hex(0x1a1238), hex(0xffffff), hex(0xc8b8ff), hex(0x06040e)},
     1.0f, 131},
}};

// Uses the low 16 bits of the hash, so the result runs from 0 to 1 with both ends included, and
// the same seed gives the same value.
float unitHash(std::uint32_t seed) { return static_cast<float>(hash32(seed) & 0xFFFF) / 65535.0f; }

// Texture of a surface. `across`/`along` are measured perpendicular and
// parallel to the grain, so one function serves vertical and horizontal
// boards as well as the diagonal braces.
Color materialColor(Material m, float across, float along, Vec2 p, Color light, Color dark, std::uint32_t seed) {
    // Each case computes t, where 0 means the dark colour and 1 the light one. Cases may
    // overshoot, because the mix at the end clamps t. For Wood, a streak of 0.5 on a full ring
    // gives 0.2 + 0.3 + 0.3 = 0.8.
    float t = 0.5f;
    switch (m) {
        case Material::Wood: {
            // The noise runs about twelve times faster across the grain than along it (0.55
            // against 0.045), which stretches its blobs into long fibres.
            const float streak = fbm(across * 0.55f, along * 0.045f, seed, 3);
            const float warp = fbm(across * 0.05f, along * 0.012f, seed + 3, 2);
            // A ring repeats roughly every 8 pixels, and warp shifts the phase so that the lines
            // wander. Cubing ring in the next line narrows the bright part: at ring 0.5 it adds
            // 0.3 * 0.125, about 0.04, against 0.3 at the peak.
            const float ring = 0.5f + 0.5f * std::sin(across * 0.75f + warp * 10.0f);
            t = 0.2f + 0.6f * streak + 0.3f * ring * ring * ring;
            break;
        }
        case Material::Steel:
        case Material::Metal: {
            const float brushed = fbm(across * 0.9f, along * 0.03f, seed, 2);
            // The sheen depends on the position in the picture and not on the grain, so the
            // reflection continues across neighbouring metal parts whose grain runs in different
            // directions.
            const float sheen = 0.5f + 0.5f * std::cos((p.x - p.y) * 0.03f);
            t = 0.25f + 0.45f * sheen + 0.3f * brushed;
            break;
        }
        case Material::Ice: {
            const float frost = fbm(p.x * 0.06f, p.y * 0.06f, seed, 3);
            // The glint shows where the sine is above 0.8, which leaves narrow slanted bands with
            // plain frost between them.
            const float glint = smoothstep(0.8f, 1.0f, std::sin((p.x + p.y * 0.6f) * 0.055f));
            t = 0.35f + 0.45f * frost + 0.35f * glint;
            break;
        }
        case Material::Rock: {
            const float n = fbm(p.x * 0.09f, p.y * 0.09f, seed, 4);
            // The power pushes middling noise down, so dark rock dominates and the peaks stand
            // out: 0.25 becomes about 0.16, 0.5 about 0.49, and 0.8 passes 1 and is clamped.
            t = std::pow(n, 1.6f) * 1.5f;
            break;
        }
        case Material::Candy: {
            // Diagonal stripes, anti-aliased by a narrow smoothstep.
            const float v = std::sin((p.x + p.y) * kPi / 14.0f);
            // The sine changes sign each time x + y grows by 14, so a stripe is 14 pixels wide
            // along a row. The small range around zero blends the border between two stripes
            // instead of stepping.
            t = smoothstep(-0.12f, 0.12f, v);
            break;
        }
        case Material::Circuit: {
            const float n = fbm(p.x * 0.05f, p.y * 0.05f, seed, 3);
            // Rows 0, 4, 8 and so on are lightened by 0.12, which draws fine scan lines over the
            // noise.
            t = 0.2f + 0.45f * n + ((static_cast<int>(p.y) % 4 == 0) ? 0.12f : 0.0f);
            break;
        }
        case Material::Space: {
            const float n = fbm(p.x * 0.028f, p.y * 0.028f, seed, 5);
            // Noise below 0.38 stays at the dark colour, so the clouds are separate patches, and
            // the factor 0.85 keeps them short of the full light colour.
            t = smoothstep(0.38f, 0.78f, n) * 0.85f;
            break;
        }
        case Material::Velvet: {
            const float n = fbm(p.x * 0.14f, p.y * 0.14f, seed, 3);
            // Falls from 1 at the point (64, 64) to 0 at a distance of 70 pixels, which gives the
            // cloth a soft light in the middle.
            const float centre = 1.0f - clamp01(length(p - Vec2{64, 64}) / 70.0f);
            t = 0.2f + 0.35f * n + 0.45f * centre;
            break;
        }
    }
    return mix(dark, light, clamp01(t));
}

// One side of the frame. vertical tells paintFrame which axis the grain follows, so that the
// texture runs along the length of the rail.
struct Rail {
    Vec2 min;
    Vec2 max;
    bool vertical;
};

// Top and bottom rails run the full width; the side rails sit between them,
// as on a nailed-together crate.
constexpr std::array<Rail, 4> kRails{{
    {{0, 0}, {kSize, kRail}, false},
    {{0, kSize - kRail}, {kSize, kSize}, false},
    {{0, kRail}, {kRail, kSize - kRail}, true},
    {{kSize - kRail, kRail}, {kSize, kSize - kRail}, true},
}};

// The maximum of two signed distances is their intersection. A point 3 pixels inside the shape but
// 2 pixels outside the panel gives max(-3, 2) = 2, which counts as outside and is not painted.
float clipToPanel(float d, Vec2 p) { return std::max(d, sdBox(p, kInnerMin, kInnerMax)); }

void paintBody(Canvas& c, const CrateDesign& d) {
    const Palette& pal = d.palette;
    const float span = kInnerMax.x - kInnerMin.x;
    const float plankWidth = d.planks > 0 ? span / static_cast<float>(d.planks) : span;
    c.fill([](Vec2 p) { return sdBox(p, kInnerMin, kInnerMax); },
           [&](Vec2 p) {
               const float across = d.verticalPlanks ? p.x : p.y;
               const float along = d.verticalPlanks ? p.y : p.x;
               // The fill also touches pixels just outside the panel to smooth its edge, and past
               // the far side the division would give an index one too high; the clamp assigns
               // those to the last board. With 4 planks on a span of 92 a board is 23 wide, so
               // across = 70 gives (70 - 18) / 23 = 2.26 and plank 2. With planks = 0 the index is
               // 0.
               const int plank = std::clamp(static_cast<int>((across - kRail) / plankWidth), 0, std::max(d.planks - 1, 0));
               const std::uint32_t seed = d.seed + static_cast<std::uint32_t>(plank) * 7919U;
               // Besides its own seed, each plank gets its grain shifted by 37 pixels along its
               // length, so that the texture does not run on from one board into the next.
               Color col = materialColor(d.bodyMaterial, across, along + static_cast<float>(plank) * 37.0f, p,
                                         pal.body, pal.bodyDark, seed);
               if (d.bodyMaterial == Material::Steel && d.planks > 0) {
                   // Corrugated sheet: each rib is lit on one side.
                   const float phase = (across - kRail) / plankWidth * 2.0f * kPi;
                   // One rib is one full sine wave: brightness is 1.2 a quarter of the way across,
                   // 0.8 at three quarters and 1 at the borders, so the ribs join without a step.
                   col = shade(col, 1.0f + 0.2f * std::sin(phase));
               } else if (d.planks > 0) {
                   // No two boards are cut from the same spot of the tree.
                   col = shade(col, 0.92f + 0.16f * unitHash(seed));
               }
               // Set last, so it replaces the alpha that came from the palette. A value below 1
               // leaves the panel see-through, because nothing has been painted under it yet.
               col.a = d.bodyAlpha;
               return col;
           });
    // A single panel has no joints, and on steel the shading above already separates the ribs.
    if (d.planks <= 1 || d.bodyMaterial == Material::Steel) return;
    for (int i = 1; i < d.planks; ++i) {
        const float at = kRail + plankWidth * static_cast<float>(i);
        // Builds the shape of a line parallel to the boards. The dark line lies on the joint and
        // the faint white one 1.6 pixels to its right or below it, which makes the joint read as a
        // groove. Both run across the whole canvas; the rails painted later cover their ends.
        auto seam = [&](float offset, float halfWidth) {
            return [=](Vec2 p) { return std::abs((d.verticalPlanks ? p.x : p.y) - at - offset) - halfWidth; };
        };
        c.fillSolid(seam(0.0f, 0.9f), withAlpha(pal.outline, 0.75f));
        c.fillSolid(seam(1.6f, 0.5f), Color{1, 1, 1, 0.18f});
    }
}

// Paints a board from a to b in the order shadow, wood, dark edge, highlight, each clipped to the
// panel. a and b must differ, because the direction is divided by their distance.
void paintBrace(Canvas& c, const CrateDesign& d, Vec2 a, Vec2 b) {
    const Palette& pal = d.palette;
    const float halfWidth = 8.5f;
    const Vec2 dir = (b - a) * (1.0f / length(b - a));
    // Subtracting an offset from p moves the shape by that offset, so the shadow falls 2 pixels to
    // the right and 3 down. The other painters make their shadows the same way.
    c.fillSolid([&](Vec2 p) { return clipToPanel(sdBar(p - Vec2{2.0f, 3.0f}, a, b, halfWidth), p); },
                Color{0, 0, 0, 0.38f});
    c.fill([&](Vec2 p) { return clipToPanel(sdBar(p, a, b, halfWidth), p); },
           [&](Vec2 p) {
               // Turns p into coordinates along and across the board, so the grain follows its
               // slant. With dir = (0.6, 0.8) and q = (10, 0), along is 6 and across is -8.
               const Vec2 q = p - a;
               const float along = dot(q, dir);
               const float across = q.x * -dir.y + q.y * dir.x;
               return materialColor(d.frameMaterial, across, along, p, pal.frame, pal.frameDark, d.seed + 55);
           });
    // Light catches the upper edge, the lower edge reads as a dark line.
    const Vec2 normal{dir.y, -dir.x};
    // Of the two normals this takes the one with negative y, which points up in the picture
    // because y grows downwards. The highlight therefore lies on the upper edge whichever end is
    // passed first.
    const Vec2 up = normal.y < 0 ? normal : normal * -1.0f;
    // Taking abs(distance + 0.8) - 0.8 leaves a line that covers the distances from -1.6 to 0, so
    // the outline lies inside the board and does not widen it.
    c.fillSolid([&](Vec2 p) { return clipToPanel(std::abs(sdBar(p, a, b, halfWidth) + 0.8f) - 0.8f, p); },
                withAlpha(pal.outline, 0.8f));
    const Vec2 ua = a + up * (halfWidth - 2.2f);
    const Vec2 ub = b + up * (halfWidth - 2.2f);
    c.fillSolid([&](Vec2 p) { return clipToPanel(sdBar(p, ua, ub, 0.7f), p); }, Color{1, 1, 1, 0.3f});
}

// Corner-to-corner brace ends, a little beyond the panel so it meets the frame.
constexpr Vec2 kBottomLeft{kRail - 8, kSize - kRail + 8};
constexpr Vec2 kTopRight{kSize - kRail + 8, kRail - 8};
constexpr Vec2 kTopLeft{kRail - 8, kRail - 8};
constexpr Vec2 kBottomRight{kSize - kRail + 8, kSize - kRail + 8};

void paintStarEmblem(Canvas& c, const Palette& pal) {
    const Vec2 centre{64, 64};
    c.fillSolid([&](Vec2 p) { return sdCircle(p, centre, 29.0f); }, pal.accentDark);
    // The absolute value turns the disc into a ring: radius 26 with 1.6 to either side covers 24.4
    // to 27.6, inside the dark disc of radius 29.
    c.fillSolid([&](Vec2 p) { return std::abs(sdCircle(p, centre, 26.0f)) - 1.6f; }, pal.accent);
    const std::vector<Vec2> star = starPolygon(centre + Vec2{0, 1.5f}, 21.0f, 8.5f, 5);
    c.fillSolid([&](Vec2 p) { return sdPolygon(p, star); }, pal.accent);
}

// Chunky 3x5 block letters, the look of a stencilled serial number.
void paintStencilText(Canvas& c, const char* text, Vec2 origin, float cell, Color color) {
    struct Glyph {
        char ch;
        const char* rows[5];
    };
    static const Glyph glyphs[] = {
        {'C', {"###", "#..", "#..", "#..", "###"}}, {'S', {"###", "#..", "###", "..#", "###"}},
        {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
        {'-', {"...", "...", "###", "...", "..."}},
    };
    // Looked up as a bitmap and supersampled: neighbouring cells must merge
    // without seams, which a union of box shapes would not give.
    const int len = static_cast<int>(std::strlen(text));
    // Tells whether a point lies on a filled cell. A letter takes four columns, three for its
    // bitmap and one as a gap, so gx / 4 is the position in the text and gx % 4 the column in the
    // letter. For "CS-03", gx = 9 is column 1 of the third character, the dash. Characters without
    // a glyph stay blank.
    auto filled = [&](Vec2 p) {
        const int gx = static_cast<int>(std::floor((p.x - origin.x) / cell));
        const int gy = static_cast<int>(std::floor((p.y - origin.y) / cell));
        if (gx < 0 || gy < 0 || gy >= 5 || gx % 4 == 3 || gx / 4 >= len) return false;
        for (const Glyph& g : glyphs) {
            if (g.ch == text[gx / 4]) return g.rows[gy][gx % 4] == '#';
        }
        return false;
    };
    // Tests a 4 by 4 grid of points inside each pixel and uses the share of hits as coverage, so
    // 12 hits give 0.75. A pixel without hits is returned unchanged.
    c.apply([&](Vec2 p, Color col) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                hits += filled({p.x - 0.5f + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                p.y - 0.5f + (static_cast<float>(sy) + 0.5f) / 4.0f});
            }
        }
        return over(col, color, static_cast<float>(hits) / 16.0f);
    });
}

void paintStencilStripe(Canvas& c, const CrateDesign& d) {
    const Palette& pal = d.palette;
    // Worn paint: the noise eats holes into the edges of the stripe.
    auto worn = [&](Color col) {
        // Returns a paint function that holds its captured values as copies, because it is used
        // after worn has returned. Noise below 0.2 removes the paint completely and noise above
        // 0.3 leaves it whole; between the two it fades.
        return [=](Vec2 p) {
            const float n = fbm(p.x * 0.18f, p.y * 0.18f, d.seed + 9, 3);
            return withAlpha(col, col.a * smoothstep(0.2f, 0.3f, n));
        };
    };
    c.fill([](Vec2 p) { return clipToPanel(sdBox(p, {0, 51}, {kSize, 77}), p); }, worn(withAlpha(pal.accent, 0.92f)));
    // Five rows of 3.6 pixels make the text 18 high, from y = 55 to 73, which leaves 4 pixels of
    // the stripe above and below it.
    paintStencilText(c, "CS-03", {35.5f, 55.0f}, 3.6f, withAlpha(pal.accentDark, 0.9f));
    // "This side up" arrows above the stripe.
    for (float x : {40.0f, 88.0f}) {
        const std::vector<Vec2> head{{x, 24}, {x + 8, 34}, {x - 8, 34}};
        // The minimum of two distances is their union. The shaft starts at y = 33, one pixel above
        // the base of the head, so no gap shows between them.
        c.fill([&](Vec2 p) { return std::min(sdPolygon(p, head), sdBox(p, {x - 3, 33}, {x + 3, 45})); },
               worn(withAlpha(pal.accent, 0.85f)));
    }
}

// Steel corner plates, the military crate's overlay.
void paintCornerPlates(Canvas& c, const Palette& pal) {
    const Color steel = hex(0x5c6066);
    // Bit 0 of corner selects the right side and bit 1 the bottom: 0 is top left, 1 top right, 2
    // bottom left and 3 bottom right.
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1;
        const bool bottom = corner & 2;
        const float x0 = right ? kSize - 30 : 0;
        const float y0 = bottom ? kSize - 30 : 0;
        const Vec2 mn{x0, y0};
        const Vec2 mx{x0 + 30, y0 + 30};
        const Vec2 sharp{right ? kSize : 0.0f, bottom ? kSize : 0.0f};
        const Vec2 far{right ? kSize - 30 : 30.0f, bottom ? kSize - 30 : 30.0f};
        // L-shaped plate: the square minus the part facing the crate centre.
        auto plate = [=](Vec2 p) {
            const float square = sdBox(p, mn, mx);
            // The cut-out is the 30-pixel square without its outer 12 pixels on the two sides that
            // touch the picture's edge. For the top left corner it runs from (12, 12) to (30, 30),
            // which leaves two arms 12 pixels wide.
            const Vec2 cutMin{std::min(sharp.x, far.x) + (right ? 0.0f : 12.0f), std::min(sharp.y, far.y) + (bottom ? 0.0f : 12.0f)};
            const Vec2 cutMax{std::max(sharp.x, far.x) - (right ? 12.0f : 0.0f), std::max(sharp.y, far.y) - (bottom ? 12.0f : 0.0f)};
            // Negating a distance swaps inside and outside, so this maximum keeps the part of the
            // square that is not in the cut-out.
            return std::max(square, -sdBox(p, cutMin, cutMax));
        };
        c.fillSolid([&](Vec2 p) { return plate(p - Vec2{1.5f, 2.0f}); }, Color{0, 0, 0, 0.35f});
        c.fill(plate, [&](Vec2 p) {
            return materialColor(Material::Metal, p.y, p.x, p, shade(steel, 1.4f), shade(steel, 0.8f), 7);
        });
        c.fillSolid([&](Vec2 p) { return std::abs(plate(p) + 0.6f) - 0.6f; }, withAlpha(pal.outline, 0.8f));
    }
}

void paintBoltedBands(Canvas& c, const CrateDesign& d) {
    const Palette& pal = d.palette;
    // The bands run the full width and so cross the side rails, which is why they belong to the
    // overlay. Rivets sit at y + 6, halfway down the 12-pixel band.
    for (float y : {33.0f, 83.0f}) {
        const Vec2 mn{0, y};
        const Vec2 mx{kSize, y + 12};
        c.fillSolid([&](Vec2 p) { return sdBox(p - Vec2{0, 2.5f}, mn, mx); }, Color{0, 0, 0, 0.4f});
        c.fill([&](Vec2 p) { return sdBox(p, mn, mx); },
               [&](Vec2 p) { return materialColor(Material::Metal, p.y, p.x, p, shade(pal.accent, 1.3f), pal.accentDark, d.seed + 5); });
        bevelRect(c, mn, mx, 2.5f, 1.35f, 0.65f);
        for (float x : {9.0f, 36.5f, 64.0f, 91.5f, 119.0f}) paintRivet(c, {x, y + 6}, 3.2f, pal.frame);
    }
}

void paintTreasureGems(Canvas& c) {
    const GemColors ruby{hex(0xff8a8a), hex(0xe0182c), hex(0x70040e), hex(0x3a0206)};
    const GemColors emerald{hex(0x9affc0), hex(0x18b454), hex(0x045a26), hex(0x022e12)};
    const GemColors sapphire{hex(0x9ac4ff), hex(0x2456e0), hex(0x0a1e70), hex(0x040c38)};
    // A raised gold mount behind the stones.
    c.fillSolid([](Vec2 p) { return sdBox(p, {26, 46}, {102, 84}, 10) - 1.0f; }, hex(0x6e4610));
    // Painted over a dark copy that is 1 pixel larger, which stays visible as a rim. The gradient
    // covers the mount's height of 38 pixels, so at y = 65 the two golds are mixed equally.
    c.fill([](Vec2 p) { return sdBox(p, {26, 46}, {102, 84}, 10); },
           [](Vec2 p) { return mix(hex(0xfff0a0), hex(0xb07a1c), clamp01((p.y - 46) / 38)); });
    paintGem(c, {64, 63}, 17.0f, ruby);
    paintCabochon(c, {37, 65}, 6.5f, emerald);
    paintCabochon(c, {91, 65}, 6.5f, sapphire);
}

// These stones take the place of the corner studs, which paintFasteners leaves out for this motif;
// the two must be changed together.
void paintCornerGems(Canvas& c) {
    const GemColors ruby{hex(0xff8a8a), hex(0xe0182c), hex(0x70040e), hex(0x3a0206)};
    const GemColors emerald{hex(0x9affc0), hex(0x18b454), hex(0x045a26), hex(0x022e12)};
    paintCabochon(c, {9.5f, 9.5f}, 5.0f, ruby);
    paintCabochon(c, {118.5f, 9.5f}, 5.0f, emerald);
    paintCabochon(c, {9.5f, 118.5f}, 5.0f, emerald);
    paintCabochon(c, {118.5f, 118.5f}, 5.0f, ruby);
}

void paintDiamonds(Canvas& c, const Palette& pal) {
    const float cell = (kInnerMax.x - kInnerMin.x) / 4.0f;
    c.apply([&](Vec2 p, Color col) {
        // Leaves the frame area alone. This test has no smoothing, but the rails painted later
        // cover the border.
        if (sdBox(p, kInnerMin, kInnerMax) > 0) return col;
        const float u = (p.x - kRail) / cell;
        const float v = (p.y - kRail) / cell;
        const float a = u + v;
        const float b = u - v;
        // a and b count along the two diagonals, and the parity of their sum alternates between
        // neighbouring diamonds. floor is needed because b can be negative: u = 0.25, v = 0.5
        // gives a = 0.75 and b = -0.25, so the sum is 0 - 1 = -1, which is odd. Truncation would
        // make both 0 and merge two fields.
        const bool odd = ((static_cast<int>(std::floor(a)) + static_cast<int>(std::floor(b))) & 1) != 0;
        if (odd) col = mix(col, pal.accent, 0.55f);
        // Thin gold inlay lines along both diagonals.
        const float lineDist = std::min(std::abs(a - std::round(a)), std::abs(b - std::round(b))) * cell * 0.7071f;
        // lineDist is in pixels, since a step of 1 in a or b is cell * 0.7071 pixels measured at
        // right angles to the line. The line is solid up to 0.2 pixels from its middle and fades
        // out at 1.2.
        return over(col, pal.accentDark, clamp01(1.2f - lineDist));
    });
}

void paintIceCracks(Canvas& c, const CrateDesign& d) {
    const std::vector<Polyline> cracks = makeCracks(d.seed, kInnerMin, kInnerMax, 6, 8.0f);
    std::vector<Polyline> shadowLines = cracks;
    // The copy is moved down and to the right and stroked before the white cracks, so it shows
    // beside them as a dark edge and gives them depth.
    for (Polyline& line : shadowLines) {
        for (Vec2& v : line) v = v + Vec2{0.9f, 1.1f};
    }
    strokeLines(c, shadowLines, 0.8f, withAlpha(d.palette.accentDark, 0.6f));
    strokeLines(c, cracks, 0.7f, withAlpha(d.palette.accent, 0.95f));
    paintSparkle(c, {40, 38}, 6.0f, Color{1, 1, 1, 0.9f});
    paintSparkle(c, {92, 84}, 4.0f, Color{1, 1, 1, 0.8f});
}

void paintLavaCracks(Canvas& c, const CrateDesign& d) {
    // The area reaches to 4 pixels from the picture's edge, not just over the panel, so the cracks
    // run through the frame as well. That works because this motif is painted in the overlay.
    std::vector<Polyline> cracks = makeCracks(d.seed, {4, 4}, {kSize - 4, kSize - 4}, 6, 9.0f);
    glowLines(c, cracks, 0.9f, 3.2f, d.palette.accent, withAlpha(d.palette.accentDark, 0.85f));
}

void paintIcing(Canvas& c, const CrateDesign& d) {
    const Palette& pal = d.palette;
    Rng rng(d.seed);
    std::vector<std::pair<Vec2, float>> drips;  // bottom end and radius
    // Drips start 13 to 20 pixels apart. All random values here come from one sequence, so adding
    // or moving a draw changes the drips and sprinkles that follow it.
    for (float x = 12; x < kSize - 8; x += rng.uniform(13.0f, 20.0f)) {
        drips.push_back({{x, rng.uniform(20.0f, 38.0f)}, rng.uniform(3.5f, 5.5f)});
    }
    auto icing = [&](Vec2 p) {
        float dist = sdBox(p, {0, 0}, {kSize, 14});
        for (const auto& [end, r] : drips) {
            // smoothMin rounds the joint where a drip meets the sheet, while a plain minimum would
            // leave a sharp corner. The segment starts at y = 10, inside the sheet that ends at
            // 14, so the two overlap.
            dist = smoothMin(dist, sdSegment(p, {end.x, 10}, end, r), 4.0f);
        }
        return dist;
    };
    c.fillSolid([&](Vec2 p) { return icing(p - Vec2{1.0f, 2.0f}); }, withAlpha(pal.outline, 0.3f));
    c.fill(icing, [&](Vec2 p) {
        // Brighter in the middle of the goo, a pink tint near its edge.
        const float edge = smoothstep(-4.0f, 0.0f, icing(p));
        // From 4 pixels deep inwards edge is 0 and the colour is pure accent; at the outline edge
        // is 1 and the mix reaches 80 percent accentDark.
        return mix(pal.accent, pal.accentDark, edge * 0.8f);
    });
    const Color sprinkleColors[] = {hex(0x46c8f0), hex(0xffd23c), hex(0x7ad24a), hex(0xff5a5a), hex(0xb070ff)};
    for (int i = 0; i < 40; ++i) {
        const Vec2 at{rng.uniform(6.0f, kSize - 6.0f), rng.uniform(4.0f, 16.0f)};
        // Drops sprinkles whose centre is less than 2.5 pixels inside the icing, so 40 is the
        // upper limit and not the number painted.
        if (icing(at) > -2.5f) continue;
        const float angle = rng.uniform(0.0f, kPi);
        const Vec2 half = Vec2{std::cos(angle), std::sin(angle)} * 2.2f;
        // The argument of below has to match the number of entries in sprinkleColors.
        const Color col = sprinkleColors[rng.below(5)];
        c.fillSolid([&](Vec2 p) { return sdSegment(p, at - half, at + half, 1.1f); }, col);
    }
}

void paintNeonGrid(Canvas& c, const Palette& pal) {
    std::vector<Polyline> grid;
    const float step = (kInnerMax.x - kInnerMin.x) / 4.0f;
    // Three lines in each direction divide the panel into 4 by 4 fields; the outer borders are
    // left to the frame.
    for (int i = 1; i < 4; ++i) {
        const float at = kRail + step * static_cast<float>(i);
        grid.push_back({{at, kInnerMin.y}, {at, kInnerMax.y}});
        grid.push_back({{kInnerMin.x, at}, {kInnerMax.x, at}});
    }
    glowLines(c, grid, 0.6f, 2.5f, mix(pal.accent, Color{1, 1, 1, 1}, 0.5f), withAlpha(pal.accent, 0.55f));
    // The first point is repeated at the end to close the outline.
    const std::vector<Polyline> chip{{{64, 44}, {84, 64}, {64, 84}, {44, 64}, {64, 44}}};
    glowLines(c, chip, 1.0f, 3.0f, mix(pal.accentDark, Color{1, 1, 1, 1}, 0.4f), withAlpha(pal.accentDark, 0.7f));
}

void paintNeonFrame(Canvas& c, const Palette& pal) {
    // Half the rail width puts the tube on the middle line of the rails. It is painted in the
    // overlay because the frame would cover it if it were drawn together with the grid.
    const float m = kRail * 0.5f;
    const std::vector<Polyline> tube{{{m, m}, {kSize - m, m}, {kSize - m, kSize - m}, {m, kSize - m}, {m, m}}};
    glowLines(c, tube, 0.9f, 2.2f, mix(pal.accent, Color{1, 1, 1, 1}, 0.5f), withAlpha(pal.accent, 0.6f));
    for (Vec2 corner : {Vec2{m, m}, Vec2{kSize - m, m}, Vec2{m, kSize - m}, Vec2{kSize - m, kSize - m}}) {
        c.fillSolid([&](Vec2 p) { return sdCircle(p, corner, 4.0f); }, pal.accentDark);
        c.fillSolid([&](Vec2 p) { return sdCircle(p, corner, 2.0f); }, Color{1, 0.85f, 0.97f, 1});
    }
}

void paintCrown(Canvas& c, const Palette& pal) {
    // Gold pinstripe a little inside the frame.
    strokeRect(c, {25, 25}, {103, 103}, 2.0f, withAlpha(pal.accent, 0.9f));
    const std::vector<Vec2> crown{{40, 80}, {37, 50}, {51, 63}, {64, 42}, {77, 63}, {91, 50}, {88, 80}};
    // Joins the spiked polygon, whose base is at y = 80, with a rounded band that starts at y =
    // 76. The overlap hides the joint, and treating both as one shape gives them a common shadow
    // and outline.
    auto shape = [&](Vec2 p) { return std::min(sdPolygon(p, crown), sdBox(p, {39, 76}, {89, 88}, 2)); };
    c.fillSolid([&](Vec2 p) { return shape(p - Vec2{2.0f, 3.0f}); }, Color{0, 0, 0, 0.4f});
    // Subtracting 1.2 grows the shape by that many pixels. The gold painted over it at normal size
    // leaves the rest visible as an outline.
    c.fillSolid([&](Vec2 p) { return shape(p) - 1.2f; }, pal.accentDark);
    c.fill(shape, [&](Vec2 p) { return mix(hex(0xfff2b0), hex(0xd08e1c), clamp01((p.y - 42) / 46)); });
    c.fillSolid([](Vec2 p) { return sdBox(p, {39, 76}, {89, 78}); }, withAlpha(pal.accentDark, 0.6f));
    const Color tipGold = hex(0xffe890);
    for (Vec2 tip : {Vec2{37, 48}, Vec2{64, 40}, Vec2{91, 48}}) {
        c.fillSolid([&](Vec2 p) { return sdCircle(p, tip, 4.2f); }, pal.accentDark);
        c.fillSolid([&](Vec2 p) { return sdCircle(p, tip, 3.2f); }, tipGold);
    }
    const GemColors ruby{hex(0xff8a8a), hex(0xe0182c), hex(0x70040e), hex(0x3a0206)};
    const GemColors sapphire{hex(0x9ac4ff), hex(0x2456e0), hex(0x0a1e70), hex(0x040c38)};
    paintCabochon(c, {51, 82}, 3.3f, ruby);
    paintCabochon(c, {64, 82}, 3.6f, sapphire);
    paintCabochon(c, {77, 82}, 3.3f, ruby);
}

void paintGalaxy(Canvas& c, const CrateDesign& d) {
    Rng rng(d.seed);
    for (int i = 0; i < 55; ++i) {
        // Values in braces are evaluated from left to right, so x is drawn before y on any
        // compiler and the stars keep their places.
        const Vec2 at{rng.uniform(kRail, kSize - kRail), rng.uniform(kRail, kSize - kRail)};
        const float r = rng.uniform(0.35f, 1.2f);
        const float bright = rng.uniform(0.5f, 1.0f);
        c.fillSolid([&](Vec2 p) { return sdCircle(p, at, r); }, Color{1, 1, 1, bright});
    }
    // Rainbow band along the rising diagonal, gently waving.
    const Color bands[] = {hex(0xff4a4a), hex(0xff9a2a), hex(0xffe83a), hex(0x4ad86a), hex(0x3aa0ff), hex(0xa05aff)};
    const float stripe = 4.0f;
    c.apply([&](Vec2 p, Color col) {
        if (sdBox(p, kInnerMin, kInnerMax) > 0) return col;
        const float along = (p.x - p.y) * 0.7071f;
        const float across = (p.x + p.y - kSize) * 0.7071f + 3.0f * std::sin(along * 0.06f);
        // across is the distance from the rising diagonal, bent by a wave of up to 3 pixels, and
        // six stripes of 4 pixels lie centred on it. A point on the middle line has pos = 3 and
        // falls in stripe 3; across = -10 gives pos 0.5 and stripe 0.
        const float pos = across / stripe + 3.0f;
        if (pos < -0.5f || pos > 6.5f) return col;
        // The limits above let half a stripe through on either side for smoothing, where floor
        // would give -1 or 6. The clamp gives those pixels the colour of the outermost stripe.
        const int idx = std::clamp(static_cast<int>(std::floor(pos)), 0, 5);
        const float edge = std::min(pos + 0.0f, 6.0f - pos) * stripe;  // distance to band edge in px
        return over(col, bands[idx], 0.9f * clamp01(edge + 0.5f));
    });
    // Drawn after the rainbow so that the sparkles lie on top of it, while the small stars from
    // the first loop are covered by it.
    for (int i = 0; i < 5; ++i) {
        const Vec2 at{rng.uniform(kRail + 8, kSize - kRail - 8), rng.uniform(kRail + 8, kSize - kRail - 8)};
        paintSparkle(c, at, rng.uniform(3.5f, 6.0f), Color{1, 1, 1, 0.95f});
    }
}

// Decoration that lies on the boards, under the frame and the panel shadow.
void paintInlay(Canvas& c, const CrateDesign& d) {
    // Each motif is listed and there is no default, so a compiler that checks switches over enums
    // can point out a new motif that has no case here. The last three have nothing under the frame
    // and are painted by paintOverlay.
    switch (d.motif) {
        case Motif::DiagonalBrace: paintBrace(c, d, kBottomLeft, kTopRight); break;
        case Motif::XBrace:
            // The brace painted second lies on top where the two cross, and its shadow falls on
            // the first one.
            paintBrace(c, d, kTopLeft, kBottomRight);
            paintBrace(c, d, kBottomLeft, kTopRight);
            break;
        case Motif::StarEmblem: paintStarEmblem(c, d.palette); break;
        case Motif::StencilStripe: paintStencilStripe(c, d); break;
        case Motif::TreasureGems: paintTreasureGems(c); break;
        case Motif::Diamonds: paintDiamonds(c, d.palette); break;
        case Motif::IceCracks: paintIceCracks(c, d); break;
        case Motif::NeonGrid: paintNeonGrid(c, d.palette); break;
        case Motif::Crown: paintCrown(c, d.palette); break;
        case Motif::Galaxy: paintGalaxy(c, d); break;
        case Motif::BoltedBands:
        case Motif::LavaCracks:
        case Motif::Icing: break;
    }
}

// Decoration that sits on top of the frame.
void paintOverlay(Canvas& c, const CrateDesign& d) {
    switch (d.motif) {
        case Motif::DiagonalBrace:
        case Motif::XBrace:
            // These two points lie near the ends of the rising brace, which both motifs have.
            // XBrace adds the ends of the other brace and the crossing in the middle.
            for (Vec2 at : {Vec2{27, 101}, Vec2{101, 27}}) paintNail(c, at, 2.2f);
            if (d.motif == Motif::XBrace) {
                for (Vec2 at : {Vec2{27, 27}, Vec2{101, 101}, Vec2{64, 64}}) paintNail(c, at, 2.2f);
            }
            break;
        case Motif::StencilStripe: paintCornerPlates(c, d.palette); break;
        case Motif::BoltedBands: paintBoltedBands(c, d); break;
        case Motif::TreasureGems: paintCornerGems(c); break;
        case Motif::LavaCracks: paintLavaCracks(c, d); break;
        case Motif::Icing: paintIcing(c, d); break;
        case Motif::NeonGrid: paintNeonFrame(c, d.palette); break;
        case Motif::Galaxy:
            for (Vec2 at : {Vec2{9, 9}, Vec2{119, 9}, Vec2{9, 119}, Vec2{119, 119}}) {
                paintSparkle(c, at, 5.0f, withAlpha(d.palette.accentDark, 0.95f));
            }
            break;
        case Motif::StarEmblem:
        case Motif::Diamonds:
        case Motif::IceCracks:
        case Motif::Crown: break;
    }
}

void paintFrame(Canvas& c, const CrateDesign& d) {
    const Palette& pal = d.palette;
    for (std::size_t i = 0; i < kRails.size(); ++i) {
        const Rail& rail = kRails[i];
        // Each rail gets its own seed, so opposite rails do not show the same grain.
        const std::uint32_t seed = d.seed + 100 + static_cast<std::uint32_t>(i);
        c.fill([&](Vec2 p) { return sdBox(p, rail.min, rail.max); },
               [&](Vec2 p) {
                   const float across = rail.vertical ? p.x : p.y;
                   const float along = rail.vertical ? p.y : p.x;
                   return materialColor(d.frameMaterial, across, along, p, pal.frame, pal.frameDark, seed);
               });
        bevelRect(c, rail.min, rail.max, 3.0f, 1.25f, 0.72f);
    }
}

void paintFasteners(Canvas& c, const CrateDesign& d) {
    // Half the rail width, 9 pixels, centres the heads on the rails.
    const float m = kRail * 0.5f;
    const Vec2 corners[] = {{m, m}, {kSize - m, m}, {m, kSize - m}, {kSize - m, kSize - m}};
    const Vec2 middles[] = {{64, m}, {64, kSize - m}, {m, 64}, {kSize - m, 64}};
    switch (d.fastener) {
        case Fastener::None: break;
        case Fastener::Nails:
            for (Vec2 at : corners) paintNail(c, at, 2.3f);
            for (Vec2 at : middles) paintNail(c, at, 2.0f);
            break;
        case Fastener::Rivets:
            for (Vec2 at : corners) paintRivet(c, at, 3.4f, shade(d.palette.frame, 1.2f));
            break;
        case Fastener::Studs:
            for (Vec2 at : middles) paintRivet(c, at, 3.6f, hex(0xf2c14e));
            if (d.motif != Motif::TreasureGems) {
                for (Vec2 at : corners) paintRivet(c, at, 3.6f, hex(0xf2c14e));
            }
            break;
    }
}

}  // namespace

// Throws std::out_of_range for a skin outside 0..kCrateSkinCount, the valid indices of kDesigns.
// During asset generation writeAsset catches it and reports it as a failed generator.
Image makeCratePicture(int skin) {
    if (skin < 0 || skin > kCrateSkinCount) throw std::out_of_range("crate skin index");
    const CrateDesign& d = kDesigns[static_cast<std::size_t>(skin)];
    Canvas c(kCrateSize, kCrateSize);
    paintBody(c, d);
    paintInlay(c, d);
    // The panel sits deeper than the frame: shadow under the top/left rails.
    bevelRect(c, kInnerMin, kInnerMax, 6.0f, 0.6f, 1.12f);
    // Comes after the inlay and the bevel so that the rails hide the ends of the board seams and
    // whatever else crosses the panel's border.
    paintFrame(c, d);
    paintOverlay(c, d);
    // Must come before the lighting so that the heads are shaded along with the wood. That pass
    // scales brightness from 1.1 at the top left corner to 0.88 at the bottom right.
    paintFasteners(c, d);
    // One light for the whole crate, from the top left.
    c.apply([](Vec2 p, Color col) { return shade(col, 1.1f - 0.22f * (p.x + p.y) / (2.0f * kSize)); });
    // The outlines follow the lighting, so their colour is the same on all four sides. This one
    // runs along the inner edge of the rails, 1 pixel outside the panel.
    strokeRect(c, {kInnerMin.x - 1, kInnerMin.y - 1}, {kInnerMax.x + 1, kInnerMax.y + 1}, 1.0f,
               withAlpha(d.palette.outline, 0.55f));
    // Painted last so that it covers any decoration that reaches the edge of the picture.
    strokeRect(c, {0, 0}, {kSize, kSize}, 2.0f, d.palette.outline);
    return c.toImage();
}

// Numbers are padded to two digits, so skin 7 gives crate07.png. buildCatalog uses these names for
// the files it writes, so a change here renames the output.
std::string crateFileName(int skin) {
    if (skin == 0) return "crate_default.png";
    char name[32];
    std::snprintf(name, sizeof name, "crate%02d.png", skin);
    return name;
}

}  // namespace assetgen
