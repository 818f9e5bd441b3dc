/*
 * Draws decorative shapes by handing the canvas small per-point functions: signed distances,
 * negative inside, say where to paint, and colours say what. The gem, cabochon, rivet and nail
 * painters layer their fills from shadow through dark rim and body to highlight, so the order of
 * calls decides what stays visible. The line painters share distanceToPolylines, and makeCracks
 * draws nothing itself: it returns polylines in the form those painters take.
 */
#include "Painters.h"

#include <cmath>
#include <limits>

#include "Noise.h"

namespace assetgen {

void bevelRect(Canvas& c, Vec2 min, Vec2 max, float width, float lit, float shadowed) {
    c.apply([&](Vec2 p, Color col) {
        if (p.x < min.x || p.y < min.y || p.x > max.x || p.y > max.y) return col;
        const float dTopLeft = std::min(p.x - min.x, p.y - min.y);
        const float dBottomRight = std::min(max.x - p.x, max.y - p.y);
        // Whichever edge is nearer wins, which gives mitred corners.
        if (dTopLeft <= dBottomRight && dTopLeft < width) {
            // The effect is strongest on the edge and fades to none at the band's inner side, so
            // no step shows there. With width 4 and lit 1.2, a point 1 unit in gets t = 0.75 and a
            // factor of 1.15. A zero width never reaches this division, because the distance is at
            // least 0 here.
            const float t = 1.0f - dTopLeft / width;
            return shade(col, 1.0f + (lit - 1.0f) * t);
        }
        if (dBottomRight < width) {
            const float t = 1.0f - dBottomRight / width;
            return shade(col, 1.0f + (shadowed - 1.0f) * t);
        }
        return col;
    });
}

void strokeRect(Canvas& c, Vec2 min, Vec2 max, float width, Color color) {
    const Vec2 innerMin{min.x + width, min.y + width};
    const Vec2 innerMax{max.x - width, max.y - width};
    // Taking the maximum with the negated inner distance cuts the inner box out of the outer one,
    // leaving a frame.
    c.fillSolid([&](Vec2 p) { return std::max(sdBox(p, min, max), -sdBox(p, innerMin, innerMax)); }, color);
}

float distanceToPolylines(Vec2 p, const std::vector<Polyline>& lines) {
    // Starting from the largest float means that an empty list, or lines of a single point, count
    // as infinitely far away in practice, so nothing is stroked.
    float best = std::numeric_limits<float>::max();
    for (const Polyline& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            best = std::min(best, sdSegment(p, line[i - 1], line[i], 0.0f));
        }
    }
    return best;
}

void glowLines(Canvas& c, const std::vector<Polyline>& lines, float coreHalfWidth, float glowRadius,
               Color core, Color glow) {
    c.apply([&](Vec2 p, Color col) {
        const float d = distanceToPolylines(p, lines);
        // The halo is full across the core and drops to about 37% for each glowRadius beyond its
        // edge, so glowRadius must be above 0.
        const float halo = std::exp(-std::max(d - coreHalfWidth, 0.0f) / glowRadius);
        Color g = glow;
        g.a *= halo;
        // Core coverage is 1 half a pixel inside its edge, 0.5 on the edge and 0 half a pixel
        // outside, a ramp one pixel wide that smooths the line.
        return over(over(col, g), core, clamp01(coreHalfWidth + 0.5f - d));
    });
}

void strokeLines(Canvas& c, const std::vector<Polyline>& lines, float halfWidth, Color color) {
    c.fillSolid([&](Vec2 p) { return distanceToPolylines(p, lines) - halfWidth; }, color);
}

void paintSparkle(Canvas& c, Vec2 center, float size, Color color) {
    // Two thin diamonds crossed, plus a soft glow in the middle.
    const float thin = size * 0.18f;
    std::vector<Vec2> vertical{{center.x, center.y - size}, {center.x + thin, center.y},
                               {center.x, center.y + size}, {center.x - thin, center.y}};
    std::vector<Vec2> horizontal{{center.x - size, center.y}, {center.x, center.y - thin},
                                 {center.x + size, center.y}, {center.x, center.y + thin}};
    c.fill([&](Vec2 p) { return sdCircle(p, center, size * 0.55f); },
           [&](Vec2 p) {
               const float t = length(p - center) / (size * 0.55f);
               // The squared falloff reaches zero at the circle's rim, so the glow ends without a
               // visible edge.
               return withAlpha(color, color.a * 0.45f * (1.0f - t) * (1.0f - t));
           });
    // The minimum joins both diamonds into one shape. Filling them separately would blend a
    // translucent colour twice where they cross.
    c.fillSolid([&](Vec2 p) { return std::min(sdPolygon(p, vertical), sdPolygon(p, horizontal)); }, color);
}

void paintGem(Canvas& c, Vec2 center, float radius, const GemColors& colors) {
    // Facet points are given in units of the radius around the centre, with y growing downwards,
    // so the tip at 0.92 is at the bottom.
    auto at = [&](float x, float y) { return Vec2{center.x + x * radius, center.y + y * radius}; };
    const Vec2 g1 = at(-1.0f, -0.18f), a = at(-0.5f, -0.18f), b = at(0.0f, -0.18f), cc = at(0.5f, -0.18f),
               g2 = at(1.0f, -0.18f);
    const Vec2 t1 = at(-0.55f, -0.62f), t2 = at(0.55f, -0.62f);
    const Vec2 tip = at(0.0f, 0.92f);

    struct Facet {
        std::vector<Vec2> pts;
        float light;  // 0 = dark colour, 1 = light colour
    };
    // Light comes from the top left, so facets facing that way are brighter.
    const std::vector<Facet> facets{
        {{g1, t1, a}, 0.80f},  {{t1, b, a}, 0.95f},  {{t1, t2, b}, 0.70f}, {{t2, cc, b}, 0.55f},
        {{t2, g2, cc}, 0.35f}, {{g1, a, tip}, 0.55f}, {{a, b, tip}, 0.40f}, {{b, cc, tip}, 0.25f},
        {{cc, g2, tip}, 0.10f},
    };
    const std::vector<Vec2> outline{t1, t2, g2, tip, g1};

    // Soft drop shadow, then the dark silhouette that doubles as outline.
    const float grow = std::max(1.0f, radius * 0.08f);
    std::vector<Vec2> shadow;
    for (Vec2 v : outline) shadow.push_back(v + Vec2{radius * 0.08f, radius * 0.12f});
    c.fillSolid([&](Vec2 p) { return sdPolygon(p, shadow) - grow; }, Color{0, 0, 0, 0.25f});
    c.fillSolid([&](Vec2 p) { return sdPolygon(p, outline) - grow; }, colors.outline);
    for (const Facet& f : facets) {
        // Two blends meet at the mid colour: 0.80 goes 60% of the way from mid to light, and 0.25
        // goes halfway from dark to mid.
        const Color base = f.light > 0.5f ? mix(colors.mid, colors.light, (f.light - 0.5f) * 2.0f)
                                          : mix(colors.dark, colors.mid, f.light * 2.0f);
        c.fillSolid([&](Vec2 p) { return sdPolygon(p, f.pts); }, base);
    }
    // Facet edges catch a little light.
    const std::vector<Polyline> edges{{g1, g2}, {t1, a, tip}, {t1, b, t2}, {b, tip}, {t2, cc, tip}};
    strokeLines(c, edges, std::max(0.35f, radius * 0.02f), withAlpha(colors.light, 0.45f));
    paintSparkle(c, at(-0.45f, -0.42f), radius * 0.45f, Color{1, 1, 1, 0.95f});
}

void paintCabochon(Canvas& c, Vec2 center, float radius, const GemColors& colors) {
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center + Vec2{0.8f, 1.2f}, radius + 0.6f); }, Color{0, 0, 0, 0.3f});
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center, radius + 0.8f); }, colors.outline);
    const Vec2 hot = center + Vec2{-radius * 0.35f, -radius * 0.35f};
    c.fill([&](Vec2 p) { return sdCircle(p, center, radius); },
           [&](Vec2 p) {
               // The gradient is centred on the highlight, about half a radius up and left. The
               // far rim is about 1.5 radii from it, so t reaches roughly 0.93 there, close to the
               // dark colour.
               const float t = clamp01(length(p - hot) / (radius * 1.6f));
               return t < 0.5f ? mix(colors.light, colors.mid, t * 2.0f) : mix(colors.mid, colors.dark, t * 2.0f - 1.0f);
           });
    c.fillSolid([&](Vec2 p) { return sdCircle(p, hot, radius * 0.28f); }, Color{1, 1, 1, 0.85f});
}

void paintRivet(Canvas& c, Vec2 center, float radius, Color metal) {
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center + Vec2{0.9f, 1.3f}, radius); }, Color{0, 0, 0, 0.35f});
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center, radius + 0.5f); }, shade(metal, 0.35f));
    const Vec2 hot = center + Vec2{-radius * 0.4f, -radius * 0.4f};
    // Drawn slightly smaller than the dark disc beneath, which leaves a rim about 0.8 wide showing
    // around the metal.
    c.fill([&](Vec2 p) { return sdCircle(p, center, radius - 0.3f); },
           [&](Vec2 p) {
               const float t = clamp01(length(p - hot) / (radius * 1.7f));
               return mix(shade(metal, 1.5f), shade(metal, 0.6f), t);
           });
}

void paintNail(Canvas& c, Vec2 center, float radius) {
    const Color iron = hex(0x4a4640);
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center + Vec2{0.5f, 0.7f}, radius + 0.4f); }, Color{0, 0, 0, 0.3f});
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center, radius); }, shade(iron, 0.6f));
    // Covers only the inner 70% of the darker disc, whose uncovered ring becomes the nail's edge.
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center, radius * 0.7f); }, iron);
    c.fillSolid([&](Vec2 p) { return sdCircle(p, center + Vec2{-radius * 0.3f, -radius * 0.3f}, radius * 0.3f); },
                hex(0xb8b2a6, 0.9f));
}

// All draws come from one generator, so adding, removing or reordering one changes the cracks that
// follow. A walk that leaves the box early also uses fewer draws.
std::vector<Polyline> makeCracks(std::uint32_t seed, Vec2 min, Vec2 max, int count, float step) {
    Rng rng(seed);
    std::vector<Polyline> cracks;
    auto inside = [&](Vec2 p) { return p.x > min.x && p.y > min.y && p.x < max.x && p.y < max.y; };
    auto grow = [&](Vec2 start, float angle, int steps) {
        Polyline line{start};
        Vec2 p = start;
        for (int i = 0; i < steps; ++i) {
            // The turn accumulates from step to step, so the line wanders instead of jittering
            // around a fixed heading.
            angle += rng.uniform(-0.55f, 0.55f);
            p = p + Vec2{std::cos(angle), std::sin(angle)} * (step * rng.uniform(0.7f, 1.3f));
            // The point outside is dropped, not clipped, so a line may stop short of the border or
            // hold only its start.
            if (!inside(p)) break;
            line.push_back(p);
        }
        return line;
    };
    for (int i = 0; i < count; ++i) {
        // The margin of 6 on each side needs a box more than 12 wide and high.
        const Vec2 start{rng.uniform(min.x + 6, max.x - 6), rng.uniform(min.y + 6, max.y - 6)};
        const float angle = rng.uniform(0.0f, 6.2831853f);
        // Each crack runs both ways from its start so it has no obvious origin.
        Polyline forward = grow(start, angle, 5 + rng.below(4));
        Polyline backward = grow(start, angle + 3.14159265f, 3 + rng.below(3));
        // The reversed backward half ends at the shared start, so the forward half is added from
        // its second point to avoid a duplicate. With at most 5 steps back and 8 forward, a crack
        // has up to 14 points.
        Polyline line(backward.rbegin(), backward.rend());
        line.insert(line.end(), forward.begin() + 1, forward.end());
        if (line.size() >= 2) cracks.push_back(line);
        // A short side branch from somewhere along the crack.
        if (line.size() >= 3) {
            const Vec2 from = line[static_cast<std::size_t>(rng.below(static_cast<int>(line.size())))];
            // The branch turns 0.8 to 1.6 radians, about 46 to 92 degrees, to either side of the
            // crack's initial heading, not of its local direction at that point.
            Polyline branch = grow(from, angle + rng.uniform(0.8f, 1.6f) * (rng.below(2) ? 1.0f : -1.0f), 2 + rng.below(3));
            if (branch.size() >= 2) cracks.push_back(branch);
        }
    }
    return cracks;
}

}  // namespace assetgen
