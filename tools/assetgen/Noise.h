#pragma once

#include <cstdint>

// Deterministic randomness. Standard library distributions are allowed to
// differ between implementations, so every asset uses these instead and the
// generated files come out byte-identical on every build.
namespace assetgen {

std::uint32_t hash32(std::uint32_t x);
std::uint32_t hash2(int x, int y, std::uint32_t seed);

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    float uniform();
    float uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// Smooth value noise in 0..1. A non-zero periodX makes it repeat every
// periodX lattice cells horizontally (for tileable textures).
float valueNoise(float x, float y, std::uint32_t seed, int periodX = 0);

// A few octaves of value noise, still in 0..1. With periodX each octave is
// wrapped to the same repeat length in pixels-per-lattice terms.
float fbm(float x, float y, std::uint32_t seed, int octaves, int periodX = 0);

}  // namespace assetgen
