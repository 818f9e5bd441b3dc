/*
 * Turns integers into repeatable pseudo-random values and builds smooth noise from them. fbm sums
 * calls to valueNoise, which blends four lattice corners, each a hash of its cell and the seed.
 * The noise functions keep no state, while Rng advances with each draw, so there the order of
 * draws shapes the result.
 */
#include "Noise.h"

#include <cmath>

namespace assetgen {

std::uint32_t hash32(std::uint32_t x) {
    // "lowbias32" integer mix: cheap and without visible lattice patterns.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
    return hash32(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^
                  hash32(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
}

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and never rounds up to
// 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }

namespace {

float lattice(int x, int y, std::uint32_t seed, int periodX) {
    // The second modulo handles negative x: with period 32, -1 becomes 31.
    if (periodX > 0) x = ((x % periodX) + periodX) % periodX;
    return static_cast<float>(hash2(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float fade(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float valueNoise(float x, float y, std::uint32_t seed, int periodX) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = fade(x - fx);
    const float ty = fade(y - fy);
    const float a = lattice(ix, iy, seed, periodX);
    const float b = lattice(ix + 1, iy, seed, periodX);
    const float c = lattice(ix, iy + 1, seed, periodX);
    const float d = lattice(ix + 1, iy + 1, seed, periodX);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, std::uint32_t seed, int octaves, int periodX) {
    float sum = 0.0f;
    float amp = 0.5f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 1013U, periodX);
        norm += amp;
        amp *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        // Cells halve in size, so their count must double to keep the repeat length: 32 cells of
        // 16 px, then 64 of 8 px.
        periodX *= 2;
    }
    return sum / norm;
}

}  // namespace assetgen
