// What colour-blind players see: the colour matrices of the three
// dichromacies, and the crate skins, which must stay apart by their pattern
// alone under every one of them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/ColourVision.h"
#include "tools/assetgen/CratePictures.h"

using namespace assetgen;

namespace {

Image swatch(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    Image i;
    i.width = 1;
    i.height = 1;
    i.pixels = {r, g, b, a};
    return i;
}

float distance(const Image& x, const Image& y)
{
    float sum = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float d = static_cast<float>(x.pixels[c]) - static_cast<float>(y.pixels[c]);
        sum += d * d;
    }
    return std::sqrt(sum);
}

TEST(ColourVision, GreysAndAlphaComeThroughUnchanged)
{
    for (ColourVision v : kAllColourVisions)
        for (std::uint8_t grey : {0, 40, 128, 200, 255}) {
            const Image seen = simulate(swatch(grey, grey, grey, 77), v);
            EXPECT_NEAR(seen.pixels[0], grey, 1) << nameOf(v);
            EXPECT_NEAR(seen.pixels[1], grey, 1) << nameOf(v);
            EXPECT_NEAR(seen.pixels[2], grey, 1) << nameOf(v);
            EXPECT_EQ(seen.pixels[3], 77) << nameOf(v);
        }
}

TEST(ColourVision, EachDichromacyConfusesItsOwnPairsAndNotTheOthers)
{
    struct Pair {
        Image a, b;
    };
    const Pair purpleBlue{swatch(120, 60, 200), swatch(40, 90, 220)};
    const Pair redGreen{swatch(200, 60, 40), swatch(90, 140, 40)};
    const Pair blueGreen{swatch(40, 110, 200), swatch(40, 170, 130)};
    const Pair yellowPink{swatch(230, 200, 60), swatch(240, 150, 170)};
    struct Case {
        ColourVision vision;
        const Pair& confused;  // comes out much closer than it is
        const Pair& kept;      // stays about as far apart
    };
    const Case cases[] = {{ColourVision::Protanopia, purpleBlue, blueGreen},
                          {ColourVision::Deuteranopia, redGreen, yellowPink},
                          {ColourVision::Tritanopia, blueGreen, redGreen}};
    for (const Case& c : cases) {
        const auto seen = [&](const Pair& p) { return distance(simulate(p.a, c.vision), simulate(p.b, c.vision)); };
        EXPECT_LT(seen(c.confused), 0.5f * distance(c.confused.a, c.confused.b)) << nameOf(c.vision);
        EXPECT_GT(seen(c.kept), 0.75f * distance(c.kept.a, c.kept.b)) << nameOf(c.vision);
    }
}

TEST(ColourVision, ThePatternDistanceIgnoresColourAndSeesShape)
{
    const Image crate = makeCratePicture(1);
    Image recoloured = crate;  // the same crate in other colours of the same lightness pattern
    for (std::size_t i = 0; i + 3 < recoloured.pixels.size(); i += 4) {
        const int l = (299 * crate.pixels[i] + 587 * crate.pixels[i + 1] + 114 * crate.pixels[i + 2]) / 1000;
        recoloured.pixels[i] = static_cast<std::uint8_t>(l);
        recoloured.pixels[i + 1] = static_cast<std::uint8_t>(l);
        recoloured.pixels[i + 2] = static_cast<std::uint8_t>(l);
    }
    EXPECT_LT(patternDistance(crate, recoloured), 0.05f);
    EXPECT_GT(patternDistance(crate, makeCratePicture(2)), 0.3f);
}

// Every skin the shop sells, and the default crate, under every dichromacy:
// no two may differ by colour alone. (The closest pair, the default crate
// and crate05 under protanopia, is 0.55 apart; the same crate recoloured is
// under 0.05.)
TEST(ColourVision, EveryTwoCrateSkinsDifferInPatternUnderEachDichromacy)
{
    std::vector<Image> crates;
    for (int skin = 0; skin <= kCrateSkinCount; ++skin)
        crates.push_back(makeCratePicture(skin));
    for (ColourVision v : kAllColourVisions) {
        std::vector<Image> seen;
        for (const Image& c : crates)
            seen.push_back(simulate(c, v));
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j)
                EXPECT_GT(patternDistance(seen[i], seen[j]), 0.3f)
                    << crateFileName(static_cast<int>(i)) << " and " << crateFileName(static_cast<int>(j)) << " under "
                    << nameOf(v);
    }
}

}  // namespace
