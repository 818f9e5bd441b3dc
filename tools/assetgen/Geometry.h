#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Signed distance functions in pixel units: negative inside, positive outside.
// Shapes are painted from these so every edge gets the same one-pixel
// anti-aliasing without any supersampling.
namespace assetgen {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

inline Vec2 rotate(Vec2 p, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

inline float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

inline float sdCircle(Vec2 p, Vec2 center, float radius) { return length(p - center) - radius; }

// Axis-aligned box given by its corners, optionally with rounded corners.
inline float sdBox(Vec2 p, Vec2 min, Vec2 max, float radius = 0.0f) {
    const Vec2 c = (min + max) * 0.5f;
    const Vec2 h = (max - min) * 0.5f;
    const float qx = std::abs(p.x - c.x) - h.x + radius;
    const float qy = std::abs(p.y - c.y) - h.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Thick line (capsule) from a to b.
inline float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
    return length(pa - ba * h) - halfWidth;
}

// Thick line with square ends, used for planks and braces.
inline float sdBar(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 d = b - a;
    const float len = length(d);
    const Vec2 u = d * (1.0f / len);
    const Vec2 q = p - (a + b) * 0.5f;
    const float along = std::abs(dot(q, u)) - len * 0.5f;
    const float across = std::abs(q.x * -u.y + q.y * u.x) - halfWidth;
    return std::hypot(std::max(along, 0.0f), std::max(across, 0.0f)) +
           std::min(std::max(along, across), 0.0f);
}

// Exact distance to an arbitrary simple polygon (convex or not).
inline float sdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Regular star with `points` tips, first tip pointing up.
inline std::vector<Vec2> starPolygon(Vec2 center, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        v.push_back({center.x + r * std::cos(a), center.y + r * std::sin(a)});
    }
    return v;
}

// Smooth union, so clusters of circles melt into one puffy outline.
inline float smoothMin(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

}  // namespace assetgen
