/*
 * Stores the float pixels of a canvas, composites single pixels and turns the finished painting
 * into 8-bit RGBA. The conversion works on a copy in which colour has been spread into the
 * transparent pixels around each shape, so the canvas is unchanged and can be painted on
 * afterwards.
 */
#include "Canvas.h"

#include <cmath>

namespace assetgen {

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// Pixels off the canvas are ignored, so shapes may hang over its edge.
void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color& d = at(x, y);
    d = over(d, c, coverage);
}

namespace {

// Gives fully transparent pixels next to the shape the colour of their
// visible neighbours. The game scales sprites with linear filtering, which
// samples those pixels too; leaving them black would draw dark fringes.
std::vector<Color> bleedEdges(const std::vector<Color>& src, int w, int h, int passes) {
    std::vector<Color> cur = src;
    std::vector<bool> known(cur.size());
    for (std::size_t i = 0; i < cur.size(); ++i) known[i] = cur[i].a > 0.0f;
    for (int pass = 0; pass < passes; ++pass) {
        // A pass reads cur and known but writes to the copies, so colour spreads exactly one pixel
        // per pass. Writing in place would smear it along the scan direction.
        std::vector<Color> next = cur;
        std::vector<bool> nextKnown = known;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * w + x);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t j = static_cast<std::size_t>(ny * w + nx);
                        if (!known[j]) continue;
                        r += cur[j].r;
                        g += cur[j].g;
                        b += cur[j].b;
                        n += 1.0f;
                    }
                }
                if (n > 0.0f) {
                    // Alpha stays 0, so the pixel remains invisible. Two known neighbours with red
                    // 1.0 and 0.5 give it red 0.75.
                    next[i] = Color{r / n, g / n, b / n, 0.0f};
                    nextKnown[i] = true;
                }
            }
        }
        cur.swap(next);
        known.swap(nextKnown);
    }
    for (std::size_t i = 0; i < cur.size(); ++i) {
        if (!known[i]) cur[i] = Color{0, 0, 0, 0};
    }
    return cur;
}

}  // namespace

Image Canvas::toImage() const {
    Image img;
    img.width = width_;
    img.height = height_;
    img.pixels.resize(px_.size() * 4);
    // Clamping before rounding keeps the cast from wrapping; 0.5 becomes 127.5 and rounds to 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    const std::vector<Color> bled = bleedEdges(px_, width_, height_, 2);
    for (std::size_t i = 0; i < bled.size(); ++i) {
        const Color& c = bled[i];
        img.pixels[i * 4 + 0] = q(c.r);
        img.pixels[i * 4 + 1] = q(c.g);
        img.pixels[i * 4 + 2] = q(c.b);
        img.pixels[i * 4 + 3] = q(c.a);
    }
    return img;
}

}  // namespace assetgen
