#pragma once

#include <algorithm>

namespace cs {

// World positions are three single-precision floats; the game moves objects in x and y.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;

    // Linear interpolation with the factor clamped to [0, 1].
    static Vec3 lerp(Vec3 from, Vec3 to, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        return from + (to - from) * t;
    }
};

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// RGBA colour, 0..255 per channel.
struct Color {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace cs
