// Checks on the generated game assets: the properties the game and the
// players rely on, not the exact pixels or samples.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/AssetCatalog.h"
#include "tools/assetgen/CratePictures.h"
#include "tools/assetgen/FileWriters.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/ScenePictures.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/UiPictures.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// ---- helpers --------------------------------------------------------------

float lum(const std::uint8_t* p) { return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f; }

// A pixel is four bytes in the order red, green, blue, alpha, so index 3 is the opacity: 0 is
// clear and 255 is solid.
int alphaAt(const Image& img, int x, int y) { return img.at(x, y)[3]; }

// Mean absolute difference of the colour channels, in 0..255 units.
double meanAbsDiff(const Image& a, const Image& b) {
    // Both pictures must have the same size, because one index walks both pixel arrays. Every
    // fourth byte, the alpha, is skipped, and the divisor counts three channels per pixel to
    // match. Two pictures that differ by 30 in red alone therefore score 10.
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 != 3) sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    }
    return sum / (static_cast<double>(a.width) * a.height * 3);
}

// Full scale, 32767, is 0 dB and quieter levels are negative: half scale gives about -6.02, and -1
// dB lies near 29204. Zero yields minus infinity, which fails a nearness check.
double dbfs(double linear) { return 20.0 * std::log10(linear / 32767.0); }

int peakOf(const Pcm& pcm) {
    int peak = 0;
    // The absolute value is taken as an int because the lowest sample, -32768, has no positive
    // counterpart in 16 bits. The peak can therefore reach 32768; an empty clip gives 0.
    for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Takes a half-open range, so a caller can measure just the tail of a clip. The range must not be
// empty, since the sum is divided by its length. Samples 3 and -4 give the root of 12.5, about
// 3.54.
double rmsOf(const std::int16_t* begin, const std::int16_t* end) {
    double sum = 0;
    for (const std::int16_t* s = begin; s != end; ++s) sum += static_cast<double>(*s) * *s;
    return std::sqrt(sum / static_cast<double>(end - begin));
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    // Binary mode keeps bytes from being translated as line endings. A file that cannot be opened
    // reads as an empty vector, so callers have to check the size before they index into it.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Assembles the lowest byte first, so 46, 0, 0, 0 reads as 46. The top byte is widened to
    // unsigned before its shift, because a value of 128 or more would not fit a signed int once
    // moved up 24 bits.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The length is given explicitly because a chunk name in the file has no terminating zero
    // after its four characters.
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// Fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart, and the suite and test
        // names keep tests within one process apart.
        dir_ = fs::temp_directory_path() /
               ("assetgen_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        // Clears what an interrupted run may have left under the same name, so a test cannot pass
        // on old files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Runs after a fatal assertion in the test body too, so a failing test also removes its
    // directory.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// ---- crates ---------------------------------------------------------------

const std::vector<Image>& allCrates() {
    // Drawn once, on first use, and then shared by the crate tests. The bound is inclusive, so the
    // index is the skin number itself and there are kCrateSkinCount + 1 pictures.
    static const std::vector<Image> crates = [] {
        std::vector<Image> v;
        for (int skin = 0; skin <= kCrateSkinCount; ++skin) v.push_back(makeCratePicture(skin));
        return v;
    }();
    return crates;
}

TEST(AssetgenCrates, FillTheWholeSquareWithASolidFrameAndDarkOutline) {
    for (int skin = 0; skin <= kCrateSkinCount; ++skin) {
        SCOPED_TRACE(crateFileName(skin));
        const Image& img = allCrates()[static_cast<std::size_t>(skin)];
        ASSERT_EQ(img.width, 128);
        ASSERT_EQ(img.height, 128);
        // Fatal, as are the two size checks before it: the loops below address pixels by fixed 128
        // x 128 coordinates.
        ASSERT_EQ(img.pixels.size(), 128u * 128u * 4u);
        int minAlpha = 255;
        int minFrameAlpha = 255;
        double ringLum = 0, innerLum = 0;
        int ringCount = 0, innerCount = 0;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const int a = alphaAt(img, x, y);
                minAlpha = std::min(minAlpha, a);
                // The frame is a band 16 pixels wide on each side: columns and rows 0 to 15 and
                // 112 to 127.
                const bool frame = x < 16 || y < 16 || x >= 112 || y >= 112;
                if (frame) minFrameAlpha = std::min(minFrameAlpha, a);
                // The outline is the outermost two pixels, 128² - 124² = 1008 of them, leaving
                // 15376 inside. Sums and counts are kept apart so that the two averages can be
                // compared despite the unequal areas.
                const bool ring = x < 2 || y < 2 || x >= 126 || y >= 126;
                (ring ? ringLum : innerLum) += lum(img.at(x, y));
                ++(ring ? ringCount : innerCount);
            }
        }
        // The physics body is the full square, so no see-through corners or
        // holes; the ice skin may be slightly translucent inside its frame.
        EXPECT_GE(minAlpha, 200);
        // The frame gets no tolerance, unlike the picture as a whole, where alpha may drop to 200.
        EXPECT_EQ(minFrameAlpha, 255);
        // The outline has to read against a light sky.
        EXPECT_LT(ringLum / ringCount, 0.4);
        // A second, relative limit for dark skins, where the fixed limit alone would prove little:
        // with an inner average of 0.5 the outline has to stay under 0.3.
        EXPECT_LT(ringLum / ringCount, 0.6 * innerLum / innerCount);
    }
}

TEST(AssetgenCrates, AreTexturedArtNotFlatSquares) {
    for (int skin = 0; skin <= kCrateSkinCount; ++skin) {
        SCOPED_TRACE(crateFileName(skin));
        const Image& img = allCrates()[static_cast<std::size_t>(skin)];
        std::set<std::uint32_t> colours;
        double sum = 0, sumSq = 0;
        // Starts two pixels in, leaving out the dark outline, whose contrast with the rest would
        // raise the spread even for a flat square.
        for (int y = 2; y < 126; ++y) {
            for (int x = 2; x < 126; ++x) {
                const std::uint8_t* p = img.at(x, y);
                // Packs the three colour bytes into one number so that the set counts distinct
                // colours; alpha does not take part.
                colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
                const double l = lum(p);
                sum += l;
                sumSq += l * l;
            }
        }
        const double n = 124.0 * 124.0;
        // Standard deviation from running sums: the mean of the squares less the square of the
        // mean. A picture half at 0.4 and half at 0.6 has a mean of 0.5 and a spread of 0.1.
        const double stddev = std::sqrt(sumSq / n - (sum / n) * (sum / n));
        EXPECT_GT(colours.size(), 500u);
        EXPECT_GT(stddev, 0.05);
    }
}

TEST(AssetgenCrates, ThirteenDesignsArePairwiseClearlyDistinct) {
    const auto& crates = allCrates();
    for (std::size_t i = 0; i < crates.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a crate with itself; thirteen
        // pictures make 13 * 12 / 2 = 78 pairs.
        for (std::size_t j = i + 1; j < crates.size(); ++j) {
            EXPECT_GT(meanAbsDiff(crates[i], crates[j]), 20.0)
                << crateFileName(static_cast<int>(i)) << " vs " << crateFileName(static_cast<int>(j));
        }
    }
}

// Tries the nearest number beyond each end of the valid range, which runs from 0 to
// kCrateSkinCount inclusive.
TEST(AssetgenCrates, RejectsSkinOutsideTheShop) {
    EXPECT_THROW(makeCratePicture(-1), std::out_of_range);
    EXPECT_THROW(makeCratePicture(kCrateSkinCount + 1), std::out_of_range);
}

// ---- other pictures -------------------------------------------------------

struct PictureCase {
    const char* name;
    // Holds either a plain generator function or a lambda that supplies the argument, as the
    // button rows need.
    std::function<Image()> make;
    int width;
    int height;
    int maxCornerAlpha;  // 255 = corners may be opaque
    // With the field below, an inclusive range for the alpha of the middle pixel. Equal limits
    // demand an exact value.
    int minCentreAlpha;
    int maxCentreAlpha;
};

TEST(AssetgenPictures, SizesCornersAndCentres) {
    const PictureCase cases[] = {
        {"sky", makeSky, 270, 480, 255, 255, 255},
        {"cloud", makeCloud, 256, 128, 0, 200, 255},
        {"platform", makePlatform, 512, 128, 255, 255, 255},
        {"ruby", makeRuby, 64, 64, 0, 255, 255},
        {"coin", makeCoin, 64, 64, 0, 255, 255},
        {"button", [] { return makeButton(ButtonColor::Orange); }, 256, 96, 0, 255, 255},
        {"button_blue", [] { return makeButton(ButtonColor::Blue); }, 256, 96, 0, 255, 255},
        {"button_green", [] { return makeButton(ButtonColor::Green); }, 256, 96, 0, 255, 255},
        // The panel is see-through on purpose: the game shows through it.
        {"panel", makePanel, 400, 500, 0, 150, 240},
        {"icon_box", makeBoxIcon, 48, 48, 255, 255, 255},
        // The desktop icon is a rounded tile: clear corners, solid middle.
        {"app_icon", makeAppIcon, 256, 256, 0, 255, 255},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = c.make();
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        ASSERT_EQ(img.pixels.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        // The first corner is spelled out as std::pair so that the bare braces after it take the
        // same type. Width and height less one are the last valid coordinates.
        for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}}) {
            EXPECT_LE(alphaAt(img, x, y), c.maxCornerAlpha) << "corner " << x << "," << y;
        }
        const int centre = alphaAt(img, c.width / 2, c.height / 2);
        EXPECT_GE(centre, c.minCentreAlpha);
        EXPECT_LE(centre, c.maxCentreAlpha);
    }
}

// The web page's icons: the size in each name, as the manifest declares it;
// the full-bleed ones (maskable, Apple's) opaque to every edge, since a
// launcher shows any clear pixel as black, and the browser's own with
// rounded, clear corners.
TEST(AssetgenPictures, WebIconsHaveTheirSizesAndFullBleedOnesNoClearPixel) {
    const struct {
        const char* file;
        int size;
        bool fullBleed;
    } expected[] = {{"icon-192.png", 192, false},
                    {"icon-512.png", 512, false},
                    {"icon-maskable-512.png", 512, true},
                    {"apple-touch-icon.png", 180, true}};
    // The sizes must agree before the loop, which indexes both lists together. The comparison goes
    // by position, so the order of webIcons() matters as well as its contents.
    ASSERT_EQ(webIcons().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(webIcons()[i].file, expected[i].file);
        const Image img = webIcons()[i].picture();
        ASSERT_EQ(img.width, expected[i].size);
        ASSERT_EQ(img.height, expected[i].size);
        // Counts pixels that are not fully solid, so a faintly translucent one fails a full-bleed
        // icon just as an empty one does.
        int clear = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                clear += alphaAt(img, x, y) < 255;
        if (expected[i].fullBleed)
            EXPECT_EQ(clear, 0);
        else
            EXPECT_EQ(alphaAt(img, 0, 0), 0);
    }
}

TEST(AssetgenPictures, SkyIsOpaqueAndDeepensTowardTheTop) {
    const Image sky = makeSky();
    // Starts at the first alpha byte and steps a whole pixel at a time; the fatal check stops at
    // the first failure instead of reporting thousands.
    for (std::size_t i = 3; i < sky.pixels.size(); i += 4) ASSERT_EQ(sky.pixels[i], 255);
    // Rows count downward from the top, so y = 2 is close to the upper edge. Both samples share
    // the middle column of the 270-pixel width, so only height separates them.
    const std::uint8_t* top = sky.at(135, 2);
    const std::uint8_t* low = sky.at(135, 380);  // above the hills
    EXPECT_LT(lum(top), lum(low) - 0.2f);
    EXPECT_GT(top[2], top[0] + 60);  // clearly blue, not grey
}

TEST(AssetgenPictures, PlatformTilesWithoutAVisibleSeam) {
    const Image p = makePlatform();
    // Sums the differences of all four channels down two columns and averages over the rows. Alpha
    // counts too, so a jump in the outline of the ground shows up as well as a jump in colour.
    auto columnStep = [&](int a, int b) {
        double sum = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int ch = 0; ch < 4; ++ch) sum += std::abs(p.at(a, y)[ch] - p.at(b, y)[ch]);
        }
        return sum / p.height;
    };
    // The average over the width - 1 steps inside the picture. The wrap-around step is left out so
    // that a bad seam cannot raise the limit it is judged by. The limit also has a fixed allowance
    // of 2, which keeps it workable when neighbouring columns hardly differ.
    double typical = 0;
    for (int x = 0; x + 1 < p.width; ++x) typical += columnStep(x, x + 1);
    typical /= p.width - 1;
    // Crossing from the last column to the first must look like any other
    // step between neighbouring columns.
    EXPECT_LT(columnStep(p.width - 1, 0), 2.0 * typical + 2.0);
    // Solid ground at the bottom all the way along.
    for (int x = 0; x < p.width; ++x) ASSERT_EQ(alphaAt(p, x, p.height - 1), 255);
}

TEST(AssetgenPictures, ButtonsComeInTheirNamedColours) {
    const Image orange = makeButton(ButtonColor::Orange);
    const Image blue = makeButton(ButtonColor::Blue);
    const Image green = makeButton(ButtonColor::Green);
    const std::uint8_t* o = orange.at(128, 60);
    const std::uint8_t* b = blue.at(128, 60);
    const std::uint8_t* g = green.at(128, 60);
    // Compares channels with each other, not with fixed colours, so a shade may be retuned as long
    // as its leading channel keeps the margin. Orange is told from blue by red against blue; its
    // green value is not checked.
    EXPECT_GT(o[0], o[2] + 80);
    EXPECT_GT(b[2], b[0] + 80);
    EXPECT_GT(g[1], g[0] + 40);
    EXPECT_GT(g[1], g[2] + 40);
}

TEST(AssetgenCanvas, TransparentEdgePixelsCarryTheShapeColour) {
    // Linear filtering samples pixels just outside a sprite; if they were
    // black a white shape would get a grey fringe when the game scales it.
    Canvas c(16, 16);
    // A white disc of radius 4 in the middle of the canvas, well clear of the borders, so it is
    // ringed by transparent pixels on every side.
    c.fillSolid([](Vec2 p) { return sdCircle(p, {8, 8}, 4); }, Color{1, 1, 1, 1});
    const Image img = c.toImage();
    int checked = 0;
    // Stays one pixel inside the border because the search below looks at the neighbours on all
    // sides.
    for (int y = 1; y < 15; ++y) {
        for (int x = 1; x < 15; ++x) {
            bool touchesShape = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) touchesShape |= alphaAt(img, x + dx, y + dy) > 0;
            }
            // Keeps only fully clear pixels with a visible neighbour. Partly covered edge pixels
            // and the empty area further out are passed over.
            if (alphaAt(img, x, y) != 0 || !touchesShape) continue;
            const std::uint8_t* p = img.at(x, y);
            EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << x << "," << y;
            ++checked;
        }
    }
    // Without this the test would pass if no pixel had qualified, for instance because nothing was
    // drawn.
    EXPECT_GT(checked, 8);
}

// ---- sounds ---------------------------------------------------------------

struct SoundCase {
    const char* name;
    Pcm (*make)();
    double minSeconds;
    double maxSeconds;
};

TEST(AssetgenSounds, EffectsAreShortCleanAndFadeOut) {
    const SoundCase cases[] = {
        {"coin", makeCoinSound, 0.2, 0.3},   {"land", makeLandSound, 0.15, 0.25}, {"crash", makeCrashSound, 0.5, 0.7},
        {"lost", makeLostSound, 1.0, 1.4},   {"won", makeWonSound, 1.3, 1.7},     {"click", makeClickSound, 0.03, 0.07},
        {"gem", makeGemSound, 0.3, 0.5},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Pcm pcm = c.make();
        ASSERT_GT(pcm.samples.size(), 100u);
        EXPECT_GE(pcm.seconds(), c.minSeconds);
        EXPECT_LE(pcm.seconds(), c.maxSeconds);
        const int peak = peakOf(pcm);
        double mean = 0;
        for (std::int16_t s : pcm.samples) mean += s;
        mean /= static_cast<double>(pcm.samples.size());
        // An average away from zero shifts the whole wave off centre; the limit is about 164
        // sample units.
        EXPECT_LT(std::abs(mean), 0.005 * 32767) << "DC offset";
        // Starts and stops at silence, so playing it never pops.
        EXPECT_LE(std::abs(pcm.samples.front()), 64);
        EXPECT_LE(std::abs(pcm.samples.back()), 64);
        const std::int16_t* end = pcm.samples.data() + pcm.samples.size();
        // 110 samples last about 2.5 ms at 44100 per second. The limit follows the sound's own
        // peak, so with a peak of 29204 the tail has to stay under about 292.
        EXPECT_LT(rmsOf(end - 110, end), 0.01 * peak) << "last 2.5 ms should be faded out";
        EXPECT_GT(rmsOf(pcm.samples.data(), end), 0.03 * 32767) << "too quiet to hear";
    }
}

const Pcm& music() {
    // Generated on the first call and kept, so the music tests share one loop instead of each
    // making its own.
    static const Pcm loop = makeMusicLoop();
    return loop;
}

TEST(AssetgenMusic, LoopIsAWholeNumberOfBars) {
    const Pcm& m = music();
    // Seconds per beat times beats per bar: 120 beats a minute with four to the bar would give 2
    // seconds.
    const double barSeconds = 60.0 / kMusicBpm * kMusicBeatsPerBar;
    ASSERT_EQ(static_cast<long>(m.samples.size()), musicLoopSamples());
    EXPECT_DOUBLE_EQ(m.seconds(), barSeconds * kMusicBars);
    EXPECT_GE(m.seconds(), 24.0);
    EXPECT_LE(m.seconds(), 32.0);
}

TEST(AssetgenMusic, EndJoinsTheStartWithoutAClick) {
    const std::vector<std::int16_t>& s = music().samples;
    std::vector<int> steps;
    steps.reserve(s.size());
    // Sizes of the jumps between neighbouring samples, one fewer than there are samples. The jump
    // from the last back to the first is missing here and is measured separately as the seam.
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Puts the 99th percentile in its sorted place without sorting the rest, which is enough since
    // only that element is read. With 1000 steps it is index 990. The line below must use the same
    // index.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LT(seam, 0.01 * 32767);
    // The wrap-around step must be an ordinary one for this music.
    EXPECT_LE(seam, p99);
}

TEST(AssetgenMusic, PhraseReturnsNoteForNote) {
    // Bars 2 and 10 play the same written bar over the same chord; a tune
    // from a fixed pattern shows up as a strong correlation, noise would not.
    const std::vector<std::int16_t>& s = music().samples;
    // Samples in one bar; the loop length is checked elsewhere in this suite to match the bar
    // count.
    const long bar = musicLoopSamples() / kMusicBars;
    double ab = 0, aa = 0, bb = 0;
    for (long i = 0; i < bar; ++i) {
        // Offsets count from zero, so one bar in is bar 2 and nine bars in is bar 10.
        const double a = s[static_cast<std::size_t>(1 * bar + i)];
        const double b = s[static_cast<std::size_t>(9 * bar + i)];
        ab += a * b;
        aa += a * a;
        bb += b * b;
    }
    // Normalised correlation: 1 for the same waveform, even at another volume, and near 0 for
    // unrelated ones. It compares sample by sample, so a phrase that came back shifted in time
    // would score lower.
    EXPECT_GT(ab / std::sqrt(aa * bb), 0.9);
    EXPECT_GT(rmsOf(s.data(), s.data() + s.size()), 0.03 * 32767);
}

// ---- writers --------------------------------------------------------------

class AssetgenWriters : public TempDirTest {};

TEST_F(AssetgenWriters, WavHeaderAndSamplesReadBack) {
    // Five samples that cover silence, both signs and both ends of the 16-bit range, where a wrong
    // conversion would clip or wrap.
    const Pcm pcm{{0, 1000, -1000, 32767, -32768}};
    const fs::path path = dir_ / "fixture.wav";
    ASSERT_EQ(writeWav(pcm, path.string()), "");
    const std::vector<std::uint8_t> b = readBytes(path);
    // A 44-byte header plus five samples of two bytes. Fatal, because the checks below read at
    // fixed offsets without testing bounds.
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself: 54 - 8 =
    // 46.
    EXPECT_EQ(le32(b, 4), 36u + 10u);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1);  // PCM
    EXPECT_EQ(le16(b, 22), 1);  // mono
    EXPECT_EQ(le32(b, 24), 44100u);
    // 44100 samples a second, one channel, two bytes each.
    EXPECT_EQ(le32(b, 28), 88200u);  // byte rate
    EXPECT_EQ(le16(b, 32), 2);       // block align
    EXPECT_EQ(le16(b, 34), 16);      // bits
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(le32(b, 40), 10u);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        // The bytes are read unsigned, and the cast brings the sign back: -1000 is stored as
        // 64536.
        EXPECT_EQ(static_cast<std::int16_t>(le16(b, 44 + 2 * i)), pcm.samples[i]) << "sample " << i;
    }
}

TEST_F(AssetgenWriters, PngKeepsChannelOrderAndAlpha) {
    // Every channel differs so a swapped byte order cannot go unnoticed.
    Image img;
    img.width = 3;
    img.height = 2;
    img.pixels = {255, 0, 0, 255,   0, 255, 0, 128,  0, 0, 255, 0,
                  10, 20, 30, 40,   200, 150, 100, 255, 1, 2, 3, 4};
    const fs::path path = dir_ / "fixture.png";
    ASSERT_EQ(writePng(img, path.string()), "");
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may choose another pixel layout, so the picture is converted first. RGBA32 means
    // red, green, blue, alpha in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted surface has its own pixels, so the loaded one can go at once.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->w, 3);
    ASSERT_EQ(rgba->h, 2);
    for (int y = 0; y < 2; ++y) {
        // Rows are found by pitch, the surface's real row length in bytes, which may exceed the 12
        // bytes that three pixels need. The expected array is packed, hence y * 12 below.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int i = 0; i < 3 * 4; ++i) {
            // Also holds for the fully clear blue pixel: its colour has to survive the trip even
            // though its alpha is 0.
            EXPECT_EQ(row[i], img.pixels[static_cast<std::size_t>(y * 12 + i)]) << "row " << y << " byte " << i;
        }
    }
    SDL_FreeSurface(rgba);
}

TEST_F(AssetgenWriters, ReportFailuresInsteadOfPretending) {
    // Never created, so opening a file below it has to fail. The writers report through their
    // return value: an empty string is success, anything else describes the error.
    const fs::path missing = dir_ / "no" / "such" / "dir";
    EXPECT_NE(writeWav(Pcm{{1, 2}}, (missing / "a.wav").string()), "");
    Image img;
    img.width = 1;
    img.height = 1;
    img.pixels = {1, 2, 3, 4};
    EXPECT_NE(writePng(img, (missing / "a.png").string()), "");
    // The directory exists this time, so the failure has to come from the picture having no
    // pixels.
    EXPECT_NE(writePng(Image{}, (dir_ / "empty.png").string()), "");
}

// ---- the whole tool -------------------------------------------------------

const std::vector<std::string> kExpectedFiles{
    "crate_default.png", "crate01.png", "crate02.png", "crate03.png",  "crate04.png",      "crate05.png",
    "crate06.png",       "crate07.png", "crate08.png", "crate09.png",  "crate10.png",      "crate11.png",
    "crate12.png",       "sky.png",     "cloud.png",   "platform.png", "ruby.png",         "coin.png",
    "button.png",        "button_blue.png", "button_green.png", "panel.png", "icon_box.png", "cratestack.png", "coin.wav",
    "land.wav",          "crash.wav",   "lost.wav",    "won.wav",      "click.wav",        "gem.wav",
    "music.wav",         "sky_day.png", "hills.png",   "stars.png",   "ring.png",    "star.png",    "miss.wav",
    "perfect1.wav", "perfect2.wav", "perfect3.wav", "perfect4.wav",
    "perfect5.wav", "perfect6.wav", "perfect7.wav", "perfect8.wav",
    "drop.wav",     "reward.wav",   "purchase.wav",
};

TEST(AssetgenCatalog, ListsExactlyTheFilesTheGameLoads) {
    // A multiset, so a name listed twice shows up as a difference where a plain set would hide it.
    // Order does not matter.
    std::multiset<std::string> listed;
    for (const Asset& a : allAssets()) {
        listed.insert(a.file);
        const bool png = a.file.ends_with(".png");
        const bool wav = a.file.ends_with(".wav");
        // An entry carries exactly one generator, and it has to fit the file's ending. A name with
        // neither ending fails too.
        EXPECT_TRUE(png ? (a.picture && !a.sound) : (wav && a.sound && !a.picture)) << a.file;
    }
    EXPECT_EQ(listed, std::multiset<std::string>(kExpectedFiles.begin(), kExpectedFiles.end()));
}

TEST(AssetgenCatalog, EverySoundPeaksAtMinusOneDbfs) {
    // One level for every file, effect or music, with 1 dB of headroom: the
    // level data alone decides how loud each plays, and no decoded sample
    // sits at full scale.
    int sounds = 0;
    for (const Asset& a : allAssets()) {
        if (!a.sound) continue;
        SCOPED_TRACE(a.file);
        ++sounds;
        const Pcm pcm = a.sound();
        const int peak = peakOf(pcm);
        // The target is about 29204, and 0.01 dB either way allows roughly 34 units.
        EXPECT_NEAR(dbfs(peak), -1.0, 0.01);
        EXPECT_LT(peak, 32767);
        // Normalised by scaling, not by squashing: only the loudest moment
        // comes near the peak.
        const auto nearPeak = std::count_if(pcm.samples.begin(), pcm.samples.end(),
                                            [peak](std::int16_t s) { return std::abs(s) >= peak * 0.99; });
        // With a peak of 29204, samples from about 28912 up count as near it. Clipping would
        // flatten many wave tops to that level and push the count past the limit.
        EXPECT_LT(nearPeak, 50);
    }
    // Makes sure the loop really met sounds, since entries without one are skipped silently.
    EXPECT_GE(sounds, 8);
}

TEST(AssetgenCatalog, GeneratorsAreDeterministic) {
    // Builds must be reproducible: no hidden global state or clock seeds.
    EXPECT_EQ(makeCratePicture(8).pixels, makeCratePicture(8).pixels);
    // Each generator runs twice in the same process, so state carried over from the first call
    // would show as a difference.
    EXPECT_EQ(makePlatform().pixels, makePlatform().pixels);
    EXPECT_EQ(makeCrashSound().samples, makeCrashSound().samples);
}

class AssetgenRun : public TempDirTest {};

TEST_F(AssetgenRun, WritesEveryFileAndOneLinePerFile) {
    const fs::path out = dir_ / "nested" / "assets";  // created on demand
    std::ostringstream log, err;
    ASSERT_EQ(generateAssets(out, log, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    std::vector<std::string> lines;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One log line per file, with none extra; the loop below then looks for each full path in the
    // log.
    EXPECT_EQ(lines.size(), kExpectedFiles.size());
    for (const std::string& file : kExpectedFiles) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(out / file));
        // A WAV header alone takes 44 bytes, so a sound file without samples is caught here.
        EXPECT_GT(fs::file_size(out / file), 44u);
        EXPECT_NE(log.str().find((out / file).string()), std::string::npos);
    }
    // What went to disk is what the game will decode.
    SDL_Surface* crate = IMG_Load((out / "crate05.png").string().c_str());
    ASSERT_NE(crate, nullptr) << IMG_GetError();
    EXPECT_EQ(crate->w, 128);
    EXPECT_EQ(crate->h, 128);
    SDL_FreeSurface(crate);
}

TEST_F(AssetgenRun, FailureNamesTheFileAndReturnsOne) {
    // A directory squatting on one output name makes that one write fail.
    fs::create_directories(dir_ / "sky.png");
    std::ostringstream log, err;
    // The output directory itself is usable here, so the error has to come from the single blocked
    // name, and the message has to carry its full path.
    EXPECT_EQ(generateAssets(dir_, log, err), 1);
    EXPECT_NE(err.str().find((dir_ / "sky.png").string()), std::string::npos) << err.str();
}

TEST_F(AssetgenRun, OutputPathBlockedByAFile) {
    const fs::path blocker = dir_ / "assets";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // generator tries to use its path as a directory.
    std::ofstream(blocker) << "not a directory";
    std::ostringstream log, err;
    EXPECT_EQ(generateAssets(blocker, log, err), 1);
    EXPECT_NE(err.str().find(blocker.string()), std::string::npos) << err.str();
    // Nothing could be written below a plain file, so the log must not report any file as done.
    EXPECT_EQ(log.str(), "");
}

}  // namespace
