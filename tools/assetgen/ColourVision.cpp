/*
 * Shows how pictures look under three kinds of colour blindness and measures how much two pictures
 * differ in lightness pattern. A simulation decodes each pixel to linear light, multiplies it by
 * the matrix of the chosen kind and encodes it again. The two command functions build on this: one
 * simulates the painted crates and lays them out on sheets, the other reads a PNG, simulates it
 * and writes the result. Both return 0, or 1 after a message on err.
 */
#include "ColourVision.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "CratePictures.h"
#include "FileWriters.h"

namespace assetgen {

namespace {

using Matrix = float[3][3];

// Machado et al. 2009, severity 1.0, for linear RGB. Each row sums to 1, so
// white, black and the greys come through unchanged.
constexpr Matrix kProtanopia = {{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix kDeuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                                  {0.280085f, 0.672501f, 0.047413f},
                                  {-0.011820f, 0.042940f, 0.968881f}};
constexpr Matrix kTritanopia = {{1.255528f, -0.076749f, -0.178779f},
                                {-0.078411f, 0.930809f, 0.147602f},
                                {0.004733f, 0.691367f, 0.303900f}};

// Tritanopia breaks out of the switch and is returned below, so all paths return a matrix. An enum
// value added without its own case would also get the tritanopia matrix.
const Matrix& matrixOf(ColourVision vision)
{
    switch (vision) {
    case ColourVision::Protanopia:
        return kProtanopia;
    case ColourVision::Deuteranopia:
        return kDeuteranopia;
    case ColourVision::Tritanopia:
        break;
    }
    return kTritanopia;
}

// Decodes an sRGB byte: a straight line near black, a power curve above it. Byte 10 is 0.0392 and
// takes the line, giving about 0.0030; byte 11 is 0.0431 and takes the curve.
float toLinear(std::uint8_t v)
{
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The matrices have negative entries, so the input can leave 0..1. Pure red under protanopia gives
// blue -0.0039, which without the clamp would round to -13 and wrap to byte 243.
std::uint8_t toSrgbByte(float linear)
{
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

// Weights the stored bytes directly, without decoding them to linear light. Multiplying by alpha
// makes a transparent pixel count as black, whatever colour is hidden in it.
float lightnessAt(const Image& image, std::size_t pixel)
{
    const std::uint8_t* p = &image.pixels[pixel * 4];
    const float alpha = static_cast<float>(p[3]) / 255.0f;
    return alpha * (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
}

// Lightness per pixel with mean 0 and spread 1 (all 0 for a flat picture).
std::vector<float> normalisedLightness(const Image& image)
{
    const std::size_t count = image.pixels.size() / 4;
    std::vector<float> l(count);
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += l[i] = lightnessAt(image, i);
    const float mean = count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : 0.0f;
    double spread = 0.0;
    for (float& v : l) {
        v -= mean;
        spread += static_cast<double>(v) * v;
    }
    const float sd = count > 0 ? static_cast<float>(std::sqrt(spread / static_cast<double>(count))) : 0.0f;
    // In a flat picture the spread is 0 or mere rounding noise, and dividing by it would give NaN
    // or blow the noise up into a pattern.
    if (sd > 1e-6f)
        for (float& v : l)
            v /= sd;
    return l;
}

// Sets error when it returns false, and touches out only once the picture has been loaded and
// converted.
bool readPng(const std::string& path, Image& out, std::string& error)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        error = IMG_GetError();
        return false;
    }
    // RGBA32 means the byte order R, G, B, A on any machine, which is the layout of Image. The
    // loaded surface is freed before the null check so that a failed conversion does not leak it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // Rows are copied one at a time because pitch, the distance between rows in bytes, may be
        // larger than width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + out.width * 4, &out.pixels[static_cast<std::size_t>(y) * out.width * 4]);
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

const char* nameOf(ColourVision vision)
{
    switch (vision) {
    case ColourVision::Protanopia:
        return "protanopia";
    case ColourVision::Deuteranopia:
        return "deuteranopia";
    case ColourVision::Tritanopia:
        break;
    }
    return "tritanopia";
}

// The match is exact and case-sensitive; any other spelling gives nullopt, which simulateFile
// reports as an unknown kind.
std::optional<ColourVision> colourVisionNamed(const std::string& name)
{
    for (ColourVision v : kAllColourVisions)
        if (name == nameOf(v))
            return v;
    return std::nullopt;
}

Image simulate(const Image& picture, ColourVision vision)
{
    const Matrix& m = matrixOf(vision);
    Image out = picture;
    // All three channels are decoded before one is written, since each output channel depends on
    // all of them. Alpha comes over with the initial copy.
    for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        const float rgb[3] = {toLinear(picture.pixels[i]), toLinear(picture.pixels[i + 1]),
                              toLinear(picture.pixels[i + 2])};
        for (int row = 0; row < 3; ++row)
            out.pixels[i + row] = toSrgbByte(m[row][0] * rgb[0] + m[row][1] * rgb[1] + m[row][2] * rgb[2]);
    }
    return out;
}

// Needs columns of at least 1, because the row count and the cell positions divide by it.
Image contactSheet(const std::vector<Image>& pictures, int columns, int gap, Color background)
{
    int cellW = 0;
    int cellH = 0;
    for (const Image& p : pictures) {
        cellW = std::max(cellW, p.width);
        cellH = std::max(cellH, p.height);
    }
    const int count = static_cast<int>(pictures.size());
    // Rounds up so that a partly filled last row still gets space: 13 pictures in 5 columns give
    // (13 + 4) / 5 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    Canvas sheet(gap + columns * (cellW + gap), gap + rows * (cellH + gap), background);
    for (int k = 0; k < count; ++k) {
        const Image& p = pictures[static_cast<std::size_t>(k)];
        // Pictures fill the rows from left to right and sit at the top left of their cell. With
        // cells 100 wide and high and a gap of 12, k = 7 in 5 columns lands in column 2, row 1:
        // left is 12 + 2 * 112 = 236 and top is 12 + 112 = 124.
        const int left = gap + (k % columns) * (cellW + gap);
        const int top = gap + (k / columns) * (cellH + gap);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* px = p.at(x, y);
                sheet.blend(left + x, top + y, Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f},
                            1.0f);
            }
    }
    return sheet.toImage();
}

// Pixels are paired by index, so the result means something only for pictures of the same width
// and height. Two empty pictures give 0.
float patternDistance(const Image& a, const Image& b)
{
    const std::vector<float> la = normalisedLightness(a);
    const std::vector<float> lb = normalisedLightness(b);
    const std::size_t count = std::min(la.size(), lb.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += std::fabs(la[i] - lb[i]);
    return count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : 0.0f;
}

int writeColourVisionSheets(const std::string& outDir, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    std::vector<Image> crates;
    for (int skin = 0; skin <= kCrateSkinCount; ++skin)
        crates.push_back(makeCratePicture(skin));
    const Color paper = hex(0x1d2b3a);
    struct Sheet {
        std::string name;
        std::vector<Image> pictures;
    };
    std::vector<Sheet> sheets{{"normal", crates}};
    // The crates are simulated before the sheet is laid out, so the background has the same colour
    // on all sheets and only the crates differ.
    for (ColourVision v : kAllColourVisions) {
        Sheet s{nameOf(v), {}};
        for (const Image& c : crates)
            s.pictures.push_back(simulate(c, v));
        sheets.push_back(std::move(s));
    }
    for (const Sheet& s : sheets) {
        const std::string path = (std::filesystem::path(outDir) / ("skins_" + s.name + ".png")).string();
        if (std::string problem = writePng(contactSheet(s.pictures, 5, 12, paper), path); !problem.empty()) {
            err << "assetgen: failed to write " << path << ": " << problem << '\n';
            return 1;
        }
        out << "assetgen: wrote " << path << '\n';
    }
    return 0;
}

// The kind is checked before the input is read, and the input is completely in memory before
// writePng is called.
int simulateFile(const std::string& kind, const std::string& in, const std::string& outPath, std::ostream& err)
{
    const std::optional<ColourVision> vision = colourVisionNamed(kind);
    if (!vision) {
        err << "assetgen: --simulate: '" << kind << "' is not protanopia, deuteranopia or tritanopia\n";
        return 1;
    }
    Image picture;
    std::string error;
    if (!readPng(in, picture, error)) {
        err << "assetgen: --simulate: cannot read " << in << ": " << error << '\n';
        return 1;
    }
    if (std::string problem = writePng(simulate(picture, *vision), outPath); !problem.empty()) {
        err << "assetgen: --simulate: failed to write " << outPath << ": " << problem << '\n';
        return 1;
    }
    return 0;
}

}  // namespace assetgen
