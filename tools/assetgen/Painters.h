#pragma once

#include <vector>

#include "Canvas.h"

// Drawing pieces shared by the crates, the HUD icons and the pickups.
namespace assetgen {

using Polyline = std::vector<Vec2>;

// Raised-edge shading for a rectangle: the top/left band is multiplied by
// `lit`, the bottom/right band by `shadowed` (values around 1.0). Passing
// lit < 1 and shadowed > 1 makes the rectangle look sunk in instead.
void bevelRect(Canvas& c, Vec2 min, Vec2 max, float width, float lit, float shadowed);

// Outline of a rectangle, drawn inside its bounds.
void strokeRect(Canvas& c, Vec2 min, Vec2 max, float width, Color color);

float distanceToPolylines(Vec2 p, const std::vector<Polyline>& lines);

// Lines with a soft exponential halo around a sharp core; used for lava
// cracks and neon tubes.
void glowLines(Canvas& c, const std::vector<Polyline>& lines, float coreHalfWidth, float glowRadius,
               Color core, Color glow);

// Plain anti-aliased lines of constant width.
void strokeLines(Canvas& c, const std::vector<Polyline>& lines, float halfWidth, Color color);

// Four-pointed twinkle, the "shine" on gems and coins.
void paintSparkle(Canvas& c, Vec2 center, float size, Color color);

struct GemColors {
    Color light;
    Color mid;
    Color dark;
    Color outline;
};

// Brilliant-cut gem seen from the side, `radius` is half its width.
void paintGem(Canvas& c, Vec2 center, float radius, const GemColors& colors);

// Round polished stone with a specular dot.
void paintCabochon(Canvas& c, Vec2 center, float radius, const GemColors& colors);

// Domed rivet/bolt head with a small cast shadow.
void paintRivet(Canvas& c, Vec2 center, float radius, Color metal);

// Flat nail head hammered into wood.
void paintNail(Canvas& c, Vec2 center, float radius);

// Irregular branching cracks inside a box, reproducible from `seed`.
std::vector<Polyline> makeCracks(std::uint32_t seed, Vec2 min, Vec2 max, int count, float step);

}  // namespace assetgen
