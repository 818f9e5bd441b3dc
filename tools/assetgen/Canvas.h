#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Color.h"
#include "Geometry.h"

namespace assetgen {

// Final 8-bit RGBA picture, rows top to bottom, bytes R,G,B,A per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) * 4];
    }
};

// Float painting surface. Shapes come in as signed distance functions and
// are composited "source over" with one pixel of anti-aliasing.
class Canvas {
public:
    Canvas(int width, int height, Color fill = Color{0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Color& at(int x, int y) { return px_[index(x, y)]; }
    const Color& at(int x, int y) const { return px_[index(x, y)]; }

    // Composites `c` over the pixel, with `coverage` scaling its alpha.
    void blend(int x, int y, Color c, float coverage);

    // Paints every pixel whose centre lies inside `shape`; `paint` picks the
    // colour per pixel so textures and gradients go through the same path.
    template <class Shape, class Paint>
    void fill(Shape&& shape, Paint&& paint) {
        fillWithin({0, 0}, {static_cast<float>(width_), static_cast<float>(height_)}, shape, paint);
    }

    // Same as fill, but only visits pixels inside the box min..max: a cheap
    // speed-up for small shapes on a big canvas.
    template <class Shape, class Paint>
    void fillWithin(Vec2 min, Vec2 max, Shape&& shape, Paint&& paint) {
        const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
        const int x1 = std::min(width_, static_cast<int>(std::ceil(max.x)) + 1);
        const int y1 = std::min(height_, static_cast<int>(std::ceil(max.y)) + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float coverage = clamp01(0.5f - shape(p));
                if (coverage > 0.0f) blend(x, y, paint(p), coverage);
            }
        }
    }

    template <class Shape>
    void fillSolid(Shape&& shape, Color c) {
        fill(shape, [c](Vec2) { return c; });
    }

    // Rewrites every pixel in place, e.g. for lighting passes.
    template <class Fn>
    void apply(Fn&& fn) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                Color& c = at(x, y);
                c = fn(p, c);
            }
        }
    }

    Image toImage() const;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Color> px_;
};

}  // namespace assetgen
