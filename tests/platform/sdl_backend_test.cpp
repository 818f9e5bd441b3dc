// The SDL backend against real SDL: screenshots drawn without a window and
// read back pixel by pixel, sound through the dummy driver, and the window's
// input under the offscreen video driver.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneAssets.h"
#include "platform/render/SceneRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVideo.h"

namespace {

namespace fs = std::filesystem;
using cs::Color;
using cs::GameObject;
using cs::Vec2;
using cs::Vec3;

// These four differ from one another by far more than the tolerance of near() in at least one
// channel, so a probe that matches one of them cannot also match another. A new colour here should
// keep that distance.
constexpr Color kSky{20, 40, 200, 255};
constexpr Color kRed{230, 30, 30, 255};
constexpr Color kGreen{30, 210, 60, 255};
constexpr Color kYellow{250, 220, 20, 255};

// The process id keeps test processes running side by side apart, and the counter keeps calls
// within one process apart: the first call for "assets" in process 123 gives
// cratestack_assets_123_0. The caller owns the directory and removes it.
fs::path freshTempDir(const std::string& what)
{
    static int counter = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("cratestack_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
    return dir;
}

// The tolerance applies to each channel on its own and is inclusive: against kSky, red 24 still
// matches and red 25 does not. Alpha is not compared.
bool near(Color a, Color b, int tolerance = 4)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string show(Color c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Log lines that mention the text anywhere.
int linesMentioning(const cs::Log& log, const std::string& text)
{
    // A line counts once however often it holds the text, so the result can be read as the number
    // of reports about a file.
    int n = 0;
    for (const auto& line : log.lines())
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A PNG read back from disk.
class Png {
public:
    // The picture is converted to RGBA32, whose bytes lie in memory as R, G, B, A on either byte
    // order, which is what at() relies on. If loading or converting fails, surface_ stays null.
    // Check loaded() before calling width(), height() or at(), which use the surface without a
    // test.
    explicit Png(const fs::path& path)
    {
        if (SDL_Surface* loaded = IMG_Load(path.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Png() { SDL_FreeSurface(surface_); }
    // The object owns its surface, and a copy would free the same one a second time.
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Color at(int x, int y) const
    {
        // Rows are pitch bytes apart, which may be more than width * 4 because SDL can pad them.
        // Nothing is range checked, so x and y must lie inside the picture.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in [x0, x1) x [y0, y1) that are not the given colour.
    int countUnlike(Color c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += near(at(x, y), c) ? 0 : 1;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// A scene built in code with a camera, drawn to PNG through the headless path.
class SceneShot : public ::testing::Test {
protected:
    // The tree belongs to the test until adopt() hands it to the runtime. Tests therefore add
    // their objects to root first, then call adopt(), then shoot().
    void SetUp() override
    {
        rt.log().setEcho(false);
        assets = freshTempDir("assets");
        root = std::make_unique<GameObject>("Scene");
        // Half-height 5 units: 96 canvas pixels per unit. The view centre is
        // (0, 2), so world (0, 2) is the canvas centre (270, 480).
        GameObject& cam = root->addChild("Camera");
        cam.setLocalPosition({0.0f, 2.0f, 0.0f});
        auto& camera = cam.add<cs::Camera>();
        camera.size = 5.0f;
        camera.background = kSky;
    }
    void TearDown() override { fs::remove_all(assets); }

    // The minus sign turns world y up into canvas y down, and z plays no part. World (2, 4) gives
    // x = 270 + 2 * 96 = 462 and y = 480 - 2 * 96 = 288.
    static Vec2 canvasOf(Vec3 world) { return {270.0f + world.x * 96.0f, 480.0f - (world.y - 2.0f) * 96.0f}; }

    // Position and size are in world units, and the position is relative to the parent. The
    // returned reference is still used after adopt() by tests that change the object in the
    // running scene.
    GameObject& addSprite(GameObject& parent, const std::string& name, Vec3 at, Vec2 size, Color color,
                          int order = 0)
    {
        GameObject& o = parent.addChild(name);
        o.setLocalPosition(at);
        auto& s = o.add<cs::Sprite>();
        s.size = size;
        s.color = color;
        s.order = order;
        return o;
    }

    // The position is in canvas pixels and relative to the parent, so it is the place on the
    // canvas only under a parent at the origin. The object draws nothing until the test adds a
    // Text, Image or Button.
    GameObject& addUi(GameObject& parent, const std::string& name, Vec2 centre)
    {
        GameObject& o = parent.addChild(name);
        o.setLocalPosition({centre.x, centre.y, 0.0f});
        return o;
    }

    // Moves the tree out of root, so root must not be used afterwards. References to objects
    // inside the tree are kept and used by the tests.
    void adopt() { rt.adoptScene("Test", std::move(root)); }

    // Each shot gets its own file name, so a test can take several without overwriting the first.
    // The checks are EXPECT and not ASSERT because gtest's fatal assertions return without a value
    // and do not compile in a function that returns one.
    std::unique_ptr<Png> shoot(int width = 540, int height = 960,
                               const std::vector<cs::SceneRenderer::Overlay>& overlays = {})
    {
        const fs::path png = assets / ("shot" + std::to_string(shots++) + ".png");
        std::string error;
        EXPECT_TRUE(cs::saveScreenshot(rt, png.string(), width, height, assets.string(), rt.log(), error, overlays))
            << error;
        auto picture = std::make_unique<Png>(png);
        EXPECT_TRUE(picture->loaded()) << IMG_GetError();
        return picture;
    }

    cs::Runtime rt;
    std::unique_ptr<GameObject> root;
    fs::path assets;
    int shots = 0;
};

// ---------------------------------------------------------------- world

TEST_F(SceneShot, CameraBackgroundFillsTheCanvas)
{
    adopt();
    auto shot = shoot();
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);
    // The last column is 539 and the last row 959, so a background one pixel short on any side
    // shows up at a corner.
    for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 959}, {539, 959}, {270, 480}})
        EXPECT_TRUE(near(shot->at(x, y), kSky)) << x << "," << y << " is " << show(shot->at(x, y));
}

// The box is centred on (462, 288) and reaches 48 pixels each way: x 414 to 510, y 240 to 336. The
// probes at 44 and 53 pixels leave a few pixels on both sides of the edge, so a softened or
// rounded edge does not decide the result.
TEST_F(SceneShot, SpriteLandsAtItsWorldPositionWithYUp)
{
    // One unit square two units up and two right of the view centre.
    addSprite(*root, "Box", {2.0f, 4.0f, 0.0f}, {1.0f, 1.0f}, kRed);
    adopt();
    auto shot = shoot();
    const Vec2 c = canvasOf({2.0f, 4.0f, 0.0f});  // (462, 288)
    EXPECT_TRUE(near(shot->at(462, 288), kRed)) << show(shot->at(462, 288));
    EXPECT_FLOAT_EQ(c.x, 462.0f);
    // Mirrored through the centre line it would be at y 672.
    EXPECT_TRUE(near(shot->at(462, 672), kSky));
    // 96 pixels wide: inside just short of the edge, sky just past it.
    EXPECT_TRUE(near(shot->at(462 + 44, 288), kRed));
    EXPECT_TRUE(near(shot->at(462 - 44, 288 + 44), kRed));
    EXPECT_TRUE(near(shot->at(462 + 53, 288), kSky));
    EXPECT_TRUE(near(shot->at(462, 288 - 53), kSky));
}

TEST_F(SceneShot, LargerScreenshotScalesTheCanvasAndWiderOneIsLetterboxed)
{
    addSprite(*root, "Box", {2.0f, 4.0f, 0.0f}, {1.0f, 1.0f}, kRed);
    adopt();

    // At twice the size, canvas (462, 288) lands on (924, 576) and the half width of the box grows
    // from 48 to 96 pixels, so 106 to the right is already sky.
    auto doubled = shoot(1080, 1920);
    EXPECT_TRUE(near(doubled->at(924, 576), kRed));
    EXPECT_TRUE(near(doubled->at(924 + 106, 576), kSky));

    // A square picture: the 9:16 canvas sits in the middle between black bars.
    auto square = shoot(960, 960);
    EXPECT_TRUE(near(square->at(5, 480), Color{0, 0, 0, 255})) << show(square->at(5, 480));
    EXPECT_TRUE(near(square->at(954, 480), Color{0, 0, 0, 255}));
    EXPECT_TRUE(near(square->at(480, 5), kSky));
    EXPECT_TRUE(near(square->at(210 + 462, 288), kRed));
}

// Front is added first, so drawing in plain tree order would put Back over it. Front covers x 174
// to 366 and Back x 222 to 414: x 290 lies in both, x 400 in Back alone.
TEST_F(SceneShot, HigherOrderDrawsOnTopWhateverTheTreeOrder)
{
    addSprite(*root, "Front", {0.0f, 2.0f, 0.0f}, {2.0f, 2.0f}, kGreen, 5);
    addSprite(*root, "Back", {0.5f, 2.0f, 0.0f}, {2.0f, 2.0f}, kRed, 1);
    adopt();
    auto shot = shoot();
    EXPECT_TRUE(near(shot->at(290, 480), kGreen)) << show(shot->at(290, 480));  // overlap
    EXPECT_TRUE(near(shot->at(270 + 130, 480), kRed));                        // only Back
}

TEST_F(SceneShot, RotationIsCounterClockwiseInTheWorld)
{
    // A bar four units long turned 45 degrees counter-clockwise runs from
    // lower left to upper right on screen.
    GameObject& bar = addSprite(*root, "Bar", {0.0f, 2.0f, 0.0f}, {4.0f, 0.4f}, kYellow);
    bar.setAngle(std::numbers::pi_v<float> / 4);
    adopt();
    auto shot = shoot();
    // The bar reaches 192 pixels from its centre, which is about 136 across and 136 up once
    // turned, so (100, 100) lies on it. A clockwise turn would colour the lower right probe
    // instead, and an unturned bar would cover the probe 150 pixels to the right.
    EXPECT_TRUE(near(shot->at(270 + 100, 480 - 100), kYellow)) << show(shot->at(370, 380));
    EXPECT_TRUE(near(shot->at(270 - 100, 480 + 100), kYellow));
    EXPECT_TRUE(near(shot->at(270 + 100, 480 + 100), kSky)) << show(shot->at(370, 580));
    EXPECT_TRUE(near(shot->at(270 + 150, 480), kSky));
}

// Each case is applied to a sprite and to a text label alike.
struct HiddenCase {
    const char* name;
    // Called once for the sprite and once for the label, each time with the shared group, the
    // object and its drawing component. A case must therefore bear being applied twice to the same
    // group, as ParentInactive is.
    std::function<void(GameObject& group, GameObject& target, cs::Component& drawn)> hide;
    // Whether the sprite and the label are expected in the picture after hide has run.
    bool drawn;
};

// gtest looks this function up by name to print the parameter. Without it a failure would show the
// raw bytes of the struct.
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one SceneShot already derives from.
class HiddenObjects : public SceneShot, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenObjects, DrawOnlyWhenVisibleAndEnabled)
{
    GameObject& group = root->addChild("Group");
    GameObject& box = addSprite(group, "Box", {-2.0f, 2.0f, 0.0f}, {1.0f, 1.0f}, kGreen);
    GameObject& label = addUi(group, "Label", {400.0f, 850.0f});
    auto& text = label.add<cs::Text>();
    text.text = "HIDDEN";
    text.size = {200.0f, 80.0f};
    adopt();
    // The change is made after adopt(), so it is the running scene that has to honour it, not just
    // the tree as it was handed over.
    GetParam().hide(group, box, *box.get<cs::Sprite>());
    GetParam().hide(group, label, text);

    auto shot = shoot();
    // World x -2 is canvas x 270 - 192 = 78. The label is probed by counting ink in its box, 400 ±
    // 100 by 850 ± 40, because the exact place of a glyph depends on the font.
    EXPECT_EQ(near(shot->at(78, 480), kGreen), GetParam().drawn) << show(shot->at(78, 480));
    EXPECT_EQ(shot->countUnlike(kSky, 300, 810, 500, 890) > 0, GetParam().drawn);
}

// Shown changes nothing and proves that both probes do find something; without it the other cases
// would also pass on a scene that never draws. The names become part of the test names, where
// gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Visibility, HiddenObjects,
    ::testing::Values(
        HiddenCase{"Shown", [](GameObject&, GameObject&, cs::Component&) {}, true},
        HiddenCase{"ObjectInactive", [](GameObject&, GameObject& o, cs::Component&) { o.setActive(false); }, false},
        HiddenCase{"ParentInactive", [](GameObject& g, GameObject&, cs::Component&) { g.setActive(false); }, false},
        HiddenCase{"ComponentDisabled", [](GameObject&, GameObject&, cs::Component& c) { c.setEnabled(false); },
                   false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneShot, MissingPictureDrawsItsColourAndIsReportedOnce)
{
    // Two sprites share one missing file, so the single log line expected below shows that the
    // report is made per picture and not per sprite. At 96 pixels a unit the boxes are centred 144
    // pixels left and right of the middle.
    for (float x : {-1.5f, 1.5f}) {
        GameObject& o = addSprite(*root, "Crate", {x, 2.0f, 0.0f}, {1.0f, 1.0f}, kRed);
        o.get<cs::Sprite>()->picture = "crate99.png";
    }
    adopt();
    auto shot = shoot();
    EXPECT_TRUE(near(shot->at(270 - 144, 480), kRed));
    EXPECT_TRUE(near(shot->at(270 + 144, 480), kRed));
    EXPECT_EQ(linesMentioning(rt.log(), "crate99.png"), 1);
}

TEST_F(SceneShot, PictureIsStretchedAndTinted)
{
    // A 2x2 white picture written by hand, tinted green on a sprite.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(white, (assets / "white.png").string().c_str()), 0);
    SDL_FreeSurface(white);

    GameObject& o = addSprite(*root, "Crate", {0.0f, 2.0f, 0.0f}, {2.0f, 2.0f}, kGreen);
    o.get<cs::Sprite>()->picture = "white.png";
    adopt();
    auto shot = shoot();
    // The two source pixels are spread over 2 units, 192 canvas pixels, so the picture reaches 96
    // pixels from the centre. The corner probe at 90 is inside and the probe at 100 is outside.
    EXPECT_TRUE(near(shot->at(270 + 90, 480 - 90), kGreen)) << show(shot->at(360, 390));
    EXPECT_TRUE(near(shot->at(270 + 100, 480), kSky));
    EXPECT_EQ(linesMentioning(rt.log(), "white.png"), 0);
}

// ---------------------------------------------------------------- UI

TEST_F(SceneShot, UiUsesCanvasPixelsAndDrawsParentsFirst)
{
    // Canvas coordinates are y down and ignore the camera.
    GameObject& panel = addUi(*root, "Panel", {150.0f, 100.0f});
    auto& image = panel.add<cs::Image>();
    image.picture = "";
    image.color = kRed;
    image.size = {200.0f, 100.0f};
    GameObject& badge = panel.addChild("Badge");
    badge.setLocalPosition({50.0f, 0.0f, 0.0f});
    auto& inner = badge.add<cs::Image>();
    inner.picture = "";
    inner.color = kGreen;
    inner.size = {40.0f, 40.0f};
    adopt();
    auto shot = shoot();
    EXPECT_TRUE(near(shot->at(70, 70), kRed));
    EXPECT_TRUE(near(shot->at(200, 100), kGreen)) << show(shot->at(200, 100));
    EXPECT_TRUE(near(shot->at(150, 160), kSky));
}

TEST_F(SceneShot, ButtonIsDimmedWhileNotInteractable)
{
    // No button.png among these assets: the buttons draw their colour.
    for (auto [name, x, on] : {std::tuple{"On", 135.0f, true}, {"Off", 405.0f, false}}) {
        auto& b = addUi(*root, name, {x, 480.0f}).add<cs::Button>();
        b.color = Color{200, 200, 200, 255};
        b.interactable = on;
    }
    adopt();
    auto shot = shoot();
    const Color on = shot->at(135, 480);
    const Color off = shot->at(405, 480);
    EXPECT_TRUE(near(on, Color{200, 200, 200, 255})) << show(on);
    // 55% brightness at 70% opacity over the sky.
    const auto mix = [](int fg, int bg) { return static_cast<int>(fg * 0.55 * 0.7 + bg * 0.3); };
    EXPECT_TRUE(near(off, Color{static_cast<unsigned char>(mix(200, kSky.r)), static_cast<unsigned char>(mix(200, kSky.g)),
                                static_cast<unsigned char>(mix(200, kSky.b)), 255},
                     6))
        << show(off);
}

TEST_F(SceneShot, TextStaysInsideItsBox)
{
    struct Case {
        std::string text;
        std::string align;
    };
    const std::vector<Case> cases{{"CRATE", "center"}, {"A much too long line for this box", "center"},
                                  {"LEFT", "left"}, {"RIGHT", "right"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The labels stand 200 pixels apart with boxes 100 high, so the strips checked between
        // them are free of a neighbour's ink. The second text is the hard case, as it has to fit
        // the same 400 pixels as the short ones.
        auto& t = addUi(*root, "Label" + std::to_string(i), {270.0f, 120.0f + 200.0f * i}).add<cs::Text>();
        t.text = cases[i].text;
        t.align = cases[i].align;
        t.fontSize = 60;
        t.size = {400.0f, 100.0f};
        t.color = Color{255, 255, 255, 255};
    }
    adopt();
    auto shot = shoot();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        const int top = 70 + 200 * static_cast<int>(i);
        // Box: x 70..470, y top..top+100. Ink inside, none outside (shadow included).
        EXPECT_GT(shot->countUnlike(kSky, 70, top, 470, top + 100), 300);
        EXPECT_EQ(shot->countUnlike(kSky, 0, top, 66, top + 100), 0);
        EXPECT_EQ(shot->countUnlike(kSky, 474, top, 540, top + 100), 0);
        EXPECT_EQ(shot->countUnlike(kSky, 70, top - 40, 470, top - 4), 0);
        // The shadow also differs from the sky and would satisfy the ink count alone. Counting
        // nearly white pixels shows that the letters themselves are there.
        int whitish = 0;
        for (int y = top; y < top + 100; ++y)
            for (int x = 70; x < 470; ++x)
                whitish += near(shot->at(x, y), Color{255, 255, 255, 255}, 30) ? 1 : 0;
        EXPECT_GT(whitish, 100);
    }
    // Left text keeps to the left half, right text to the right half.
    EXPECT_EQ(shot->countUnlike(kSky, 300, 470, 470, 570), 0);
    EXPECT_EQ(shot->countUnlike(kSky, 70, 670, 240, 770), 0);
}

TEST_F(SceneShot, EmptyTextDrawsNothing)
{
    auto& t = addUi(*root, "Label", {270.0f, 480.0f}).add<cs::Text>();
    t.text = "";
    adopt();
    auto shot = shoot();
    // The area lies around the label's centre, so even a stray shadow or placeholder there would
    // be counted.
    EXPECT_EQ(shot->countUnlike(kSky, 100, 430, 440, 530), 0);
}

// The panel covers x 120 to 420, so the overlay's square lies wholly within it. Green at the
// centre shows the overlay came later, and red at x 150 shows that the panel was drawn too.
TEST_F(SceneShot, OverlaysDrawAfterTheUi)
{
    auto& image = addUi(*root, "Panel", {270.0f, 480.0f}).add<cs::Image>();
    image.picture = "";
    image.color = kRed;
    image.size = {300.0f, 300.0f};
    adopt();
    std::vector<cs::SceneRenderer::Overlay> overlays{
        [](cs::SceneRenderer& r) { r.drawRect(220.0f, 430.0f, 100.0f, 100.0f, kGreen); }};
    auto shot = shoot(540, 960, overlays);
    EXPECT_TRUE(near(shot->at(270, 480), kGreen));
    EXPECT_TRUE(near(shot->at(150, 480), kRed));
}

// ---------------------------------------------------------------- sound

// A mono 16-bit WAV of a quiet tone, written by hand.
void writeWav(const fs::path& path, double seconds)
{
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of "WAVE", 8 + 16 for the format chunk, 8
    // for the data chunk's header, then the samples. For 3 s that is 36 + 132300 = 132336.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);
    u32(rate * 2);  // bytes per second
    u16(2);         // bytes per frame
    u16(16);        // bits per sample
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.06))));
}

class SoundTest : public ::testing::Test {
protected:
    // The last argument 0 keeps a driver already chosen in the environment. The variable has to be
    // set before SDL opens its audio, which is why each test makes its own SdlAudio after this has
    // run.
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        log.setEcho(false);
        writeWav(assets / "long.wav", 3.0);
        writeWav(assets / "blip.wav", 0.05);
    }
    void TearDown() override { fs::remove_all(assets); }

    static void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    cs::Log log;
    // Made while the fixture is constructed, so it exists before SetUp() writes the clips into it.
    fs::path assets = freshTempDir("sound");
};

TEST_F(SoundTest, PlaysAClipUntilStopped)
{
    cs::SdlAudio audio(assets.string(), log);
    ASSERT_TRUE(audio.isOpen());
    const int voice = audio.play("long.wav", false, 0.5f);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio.isPlaying(voice));
    // A one-shot is silent as soon as it is stopped, with no endOfFrame() in between. Stopped
    // loops differ in this, as the hand-over tests below show.
    audio.stop(voice);
    EXPECT_FALSE(audio.isPlaying(voice));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundTest, ShortClipEndsByItselfUnlessLooping)
{
    cs::SdlAudio audio(assets.string(), log);
    const int once = audio.play("blip.wav", false, 1.0f);
    const int looping = audio.play("blip.wav", true, 1.0f);
    ASSERT_GE(once, 0);
    ASSERT_GE(looping, 0);
    // The clip lasts 50 ms, so 400 ms leaves ample time for a slow machine to finish the one-shot,
    // while the looping voice has to start over several times to be still playing.
    waitMs(400);
    EXPECT_FALSE(audio.isPlaying(once));
    EXPECT_TRUE(audio.isPlaying(looping));
}

TEST_F(SoundTest, OldVoiceDoesNotReachTheNextSoundOnItsChannel)
{
    // A voice number is more than a channel number: the channel is the number modulo kChannels, so
    // two voices on one channel still differ. That lets an owner who holds on to an old number be
    // ignored instead of silencing whoever has the channel now.
    cs::SdlAudio audio(assets.string(), log);
    const int first = audio.play("long.wav", false, 1.0f);
    audio.stop(first);
    const int second = audio.play("long.wav", true, 1.0f);  // takes the freed channel
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    audio.stop(first);
    EXPECT_FALSE(audio.isPlaying(first));
    EXPECT_TRUE(audio.isPlaying(second));
}

TEST_F(SoundTest, MissingClipCannotPlayAndIsReportedOnce)
{
    cs::SdlAudio audio(assets.string(), log);
    EXPECT_EQ(audio.play("gone.wav", false, 1.0f), -1);
    EXPECT_EQ(audio.play("gone.wav", true, 1.0f), -1);
    EXPECT_EQ(linesMentioning(log, "gone.wav"), 1);
    // The value that play() returns on failure is accepted by isPlaying() and stop(), so a caller
    // can store it and pass it on without a check of its own.
    EXPECT_FALSE(audio.isPlaying(-1));
    audio.stop(-1);  // harmless
}

TEST_F(SoundTest, ClipsDecodedAheadPlayAndTheirFaultsReadAsWhenLoadedOnFirstPlay)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // any audio object reads the file.
    std::ofstream(assets / "broken.wav") << "not a sound";
    // Indexed by the loop's bool: said[0] holds the lines from loading on first play, said[1]
    // those from decoding ahead.
    std::vector<std::string> said[2];
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "loaded on first play");
        // Each pass gets its own log and its own audio object, so neither loaded clips nor reports
        // already made carry over from one pass to the other.
        cs::Log heard;
        heard.setEcho(false);
        cs::SdlAudio audio(assets.string(), heard);
        if (ahead)
            audio.decodeAhead({"long.wav", "gone.wav", "broken.wav"});
        const int music = audio.play("long.wav", true, 1.0f);
        audio.endOfFrame();
        EXPECT_TRUE(audio.isPlaying(music));
        EXPECT_EQ(audio.play("gone.wav", false, 1.0f), -1);
        EXPECT_EQ(audio.play("broken.wav", false, 1.0f), -1);
        for (const auto& line : heard.lines())
            said[ahead].push_back(line.text);
    }
    // Exactly two lines, in the order of the failed play() calls. The good clip adds nothing, so
    // the comparison below covers the wording, the order and the number of reports.
    ASSERT_EQ(said[0].size(), 2u);
    EXPECT_NE(said[0][0].find("gone.wav"), std::string::npos);
    EXPECT_NE(said[0][1].find("broken.wav"), std::string::npos);
    EXPECT_EQ(said[1], said[0]) << "the worker's reasons are reported word for word";
}

// The first scene's music is still being decoded as the scene starts: its
// loop starts at once, becomes the clip once decoded, and one stopped before
// that stays stopped.
TEST_F(SoundTest, AMusicLoopStillBeingDecodedStartsAtOnceAndBecomesItsClip)
{
    // Half a minute of sound makes the decoding long enough for play() to be called while it is
    // going on, and makes the finished clip easy to tell from anything shorter by its size.
    writeWav(assets / "music.wav", 30.0);
    cs::SdlAudio audio(assets.string(), log);
    audio.decodeAhead({"music.wav"});
    const int music = audio.play("music.wav", true, 0.5f);
    const int stopped = audio.play("music.wav", true, 0.5f);
    audio.stop(stopped);
    audio.endOfFrame();
    ASSERT_GE(music, 0);
    EXPECT_TRUE(audio.isPlaying(music));
    // Leads from the voice number to the mixer channel, so the test can ask SDL_mixer itself which
    // chunk is playing there.
    const int channel = music % cs::SdlAudio::kChannels;
    int spec = 0;
    Uint16 format = 0;
    int outputs = 0;
    ASSERT_NE(Mix_QuerySpec(&spec, &format, &outputs), 0);
    // 30 s of the mixer's sample frames, 16 bits each.
    const auto clipBytes = static_cast<Uint32>(30 * spec * outputs * 2);
    // Plays the part of the game loop, calling endOfFrame() after each pause. It ends once the
    // chunk is at least half the clip's size, or after 300 * 10 ms = 3 s, in which case the size
    // check below fails.
    for (int frame = 0; frame < 300 && Mix_GetChunk(channel)->alen < clipBytes / 2; ++frame) {
        waitMs(10);
        audio.endOfFrame();
    }
    // One per cent of slack allows for the few frames that converting the sample rate may add or
    // drop.
    EXPECT_NEAR(static_cast<double>(Mix_GetChunk(channel)->alen), clipBytes, clipBytes * 0.01)
        << "the loop plays the clip itself";
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_FALSE(audio.isPlaying(stopped));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundTest, UnusableDriverFallsBackWithOneWarning)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        cs::SdlAudio audio(assets.string(), log);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, cs::Log::Level::Warning);
        EXPECT_EQ(linesMentioning(log, "no sound device"), 1);
        // The dummy driver took over, so clips still run their course.
        EXPECT_GE(audio.play("long.wav", false, 1.0f), 0);
    }
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
}

// Music runs on from one source to the next: a loop stopped in the frame in
// which another source starts the same clip looping keeps playing where it
// was, whichever comes first; anything else stops and starts as asked.
TEST_F(SoundTest, ALoopHandedToAnotherSourceOfTheSameClipPlaysOn)
{
    cs::SdlAudio audio(assets.string(), log);
    const int level = audio.play("long.wav", true, 0.5f);
    // Closes the frame in which the loop started. What follows then falls into a new frame, as it
    // would when a scene has been running for a while.
    audio.endOfFrame();
    ASSERT_TRUE(audio.isPlaying(level));
    // With -1 Mix_Playing counts the channels that are playing. It tells what the mixer does,
    // while isPlaying() tells what the owner of a voice number is told; the two differ during a
    // hand-over.
    ASSERT_EQ(Mix_Playing(-1), 1);
    waitMs(300);

    // An end panel's music starts, then the level music is switched off.
    const int panel = audio.play("long.wav", true, 0.25f);
    audio.stop(level);
    EXPECT_FALSE(audio.isPlaying(level)) << "the old source is told at once that its voice is gone";
    audio.endOfFrame();
    EXPECT_TRUE(audio.isPlaying(panel));
    EXPECT_EQ(Mix_Playing(-1), 1) << "one voice, not two";

    // A scene load: the old source stops first, the new one starts.
    audio.stop(panel);
    // Here the stop comes before the start. It works because stopping a loop is settled at
    // endOfFrame(), which leaves the rest of the frame for another play() of the same clip to take
    // it over.
    const int next = audio.play("long.wav", true, 0.5f);
    audio.endOfFrame();
    EXPECT_TRUE(audio.isPlaying(next));
    EXPECT_FALSE(audio.isPlaying(panel));
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.setVolume(next, 0.0f);  // the owner still reaches it
    audio.stop(next);
    audio.endOfFrame();
    EXPECT_FALSE(audio.isPlaying(next));
    EXPECT_EQ(Mix_Playing(-1), 0) << "a loop nobody took over stops at the end of the frame";
}

TEST_F(SoundTest, OtherClipsAndOneShotsStopAndStartAsAsked)
{
    cs::SdlAudio audio(assets.string(), log);
    const int music = audio.play("long.wav", true, 0.5f);
    audio.endOfFrame();
    // The stopped loop is waiting for a taker when a different clip starts looping. It has to end
    // at endOfFrame(), which leaves the new loop as the one voice.
    audio.stop(music);
    const int other = audio.play("blip.wav", true, 0.5f);
    audio.endOfFrame();
    EXPECT_TRUE(audio.isPlaying(other));
    EXPECT_EQ(Mix_Playing(-1), 1) << "a different clip does not take the loop over";

    const int once = audio.play("long.wav", false, 1.0f);
    audio.stop(once);
    EXPECT_FALSE(audio.isPlaying(once));
    // Counted before endOfFrame() on purpose: the one voice left is the looping blip, so the
    // one-shot did not wait for the end of the frame.
    EXPECT_EQ(Mix_Playing(-1), 1) << "a one-shot stops at once";

    const int brief = audio.play("long.wav", true, 1.0f);
    audio.stop(brief);  // started and stopped in one frame
    audio.endOfFrame();
    EXPECT_FALSE(audio.isPlaying(brief));
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// Without a sound card ALSA prints eight lines of its own; the player sees
// one line from the game, and the rest is kept for --verbose.
TEST_F(SoundTest, NoSoundCardIsOneLineOnStderr)
{
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "cratestack_no_such_card", 1);
    // Echo is switched back on because the log has to reach stderr for this test. The capture
    // starts before the audio opens, since ALSA writes its own lines while opening.
    log.setEcho(true);
    ::testing::internal::CaptureStderr();
    bool fellBack = false;
    {
        cs::SdlAudio audio(assets.string(), log);
        fellBack = linesMentioning(log, "no sound device") == 1;
        EXPECT_GE(audio.play("long.wav", false, 1.0f), 0) << "the dummy driver runs the clips";
    }
    // The capture is ended and the environment restored before the skip below, because GTEST_SKIP
    // returns from the test at once and would leave both changed for the tests that follow.
    const std::string err = ::testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("ALSA_CARD");
    if (!fellBack)
        GTEST_SKIP() << "ALSA found a device here after all";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // rfind with position 0 can match only at the very start, so this checks that the line begins
    // with the warning.
    EXPECT_EQ(err.rfind("warning: no sound device (", 0), 0u) << err;
    EXPECT_EQ(linesMentioning(log, "the sound library said:"), 1) << "ALSA's own lines are kept in the log";
}

// ---------------------------------------------------------------- window

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        log.setEcho(false);
        std::string error;
        ASSERT_TRUE(video.open(540, 960, false, "/nonexistent-assets", log, error)) << error;
        // Pumping first moves what the system has waiting into the queue, where the flush can drop
        // it. Otherwise focus or show events from opening the window would turn up in the first
        // poll of a test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // window set-up noise
    }

    static SDL_Event mouse(bool down, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse
    // positions above, which are pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // One call stands for one frame of the game: SDL copies each event into its queue, and a
    // single poll() then takes them all. An empty list is a frame in which nothing happens.
    cs::InputSnapshot frame(std::vector<SDL_Event> events)
    {
        for (auto& e : events)
            SDL_PushEvent(&e);
        return video.poll();
    }

    cs::Log log;
    cs::SdlVideo video;
};

TEST_F(WindowTest, ClickWithinOneFrameIsBothPressAndRelease)
{
    const auto snap = frame({mouse(true, 100, 700), mouse(false, 100, 700)});
    EXPECT_TRUE(snap.pressed);
    EXPECT_TRUE(snap.released);
    // held is the state at the end of the frame, while pressed and released tell what happened
    // during it. A click that begins and ends between two polls would be lost if the game looked
    // at held alone.
    EXPECT_FALSE(snap.held);
    EXPECT_TRUE(snap.positionKnown);
    EXPECT_EQ(snap.position, (Vec2{100.0f, 700.0f}));
    const auto next = frame({});
    EXPECT_FALSE(next.pressed || next.released || next.held);
}

TEST_F(WindowTest, HoldAcrossFramesReportsEachEdgeOnce)
{
    const auto down = frame({mouse(true, 10, 20)});
    EXPECT_TRUE(down.pressed && down.held && !down.released);
    const auto still = frame({});
    EXPECT_TRUE(still.held && !still.pressed && !still.released);
    const auto up = frame({mouse(false, 10, 20)});
    EXPECT_TRUE(up.released && !up.held && !up.pressed);
}

TEST_F(WindowTest, SpaceDropsWithoutAPositionAndIgnoresKeyRepeat)
{
    // The click first gives the input a known position, so the checks below show that Space clears
    // it and does not pass on the place of the last click.
    frame({mouse(true, 300, 400), mouse(false, 300, 400)});
    const auto down = frame({key(true, SDLK_SPACE)});
    EXPECT_TRUE(down.pressed && down.held);
    EXPECT_FALSE(down.positionKnown);
    const auto repeat = frame({key(true, SDLK_SPACE, true)});
    EXPECT_FALSE(repeat.pressed);
    EXPECT_TRUE(repeat.held);
    const auto up = frame({key(false, SDLK_SPACE)});
    EXPECT_TRUE(up.released && !up.held);
    EXPECT_FALSE(up.positionKnown);
}

TEST_F(WindowTest, OnlyTheFirstFingerCountsAndLandsInCanvasPixels)
{
    // The first finger is at 0.5 * 540 = 270 and 0.25 * 960 = 240. Finger 8 lands while 7 is down,
    // so neither its touch nor its lifting may count; the release is that of finger 7, at its new
    // height of 480.
    const auto down = frame({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)});
    EXPECT_TRUE(down.pressed && down.held);
    EXPECT_NEAR(down.position.x, 270.0f, 1.0f);
    EXPECT_NEAR(down.position.y, 240.0f, 1.0f);
    const auto otherUp = frame({finger(SDL_FINGERUP, 8, 0.9f, 0.9f)});
    EXPECT_TRUE(otherUp.held);
    EXPECT_FALSE(otherUp.released);
    const auto up = frame({finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    EXPECT_TRUE(up.released && !up.held);
    EXPECT_NEAR(up.position.y, 480.0f, 1.0f);
}

TEST_F(WindowTest, OnlyTheCloseButtonQuitsAndKeysGoToTheGame)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(frame({quit}).quit);
    struct Case {
        SDL_Keycode key;
        // A pointer to member lets one loop check a different flag of the snapshot for each key.
        bool cs::InputSnapshot::*flag;
    };
    const Case cases[] = {{SDLK_ESCAPE, &cs::InputSnapshot::back},
                          {SDLK_AC_BACK, &cs::InputSnapshot::back},
                          {SDLK_p, &cs::InputSnapshot::pauseKey},
                          {SDLK_RETURN, &cs::InputSnapshot::confirm},
                          {SDLK_KP_ENTER, &cs::InputSnapshot::confirm},
                          {SDLK_UP, &cs::InputSnapshot::up},
                          {SDLK_DOWN, &cs::InputSnapshot::down},
                          {SDLK_LEFT, &cs::InputSnapshot::left},
                          {SDLK_RIGHT, &cs::InputSnapshot::right},
                          {SDLK_TAB, &cs::InputSnapshot::next}};
    for (const Case& c : cases) {
        const auto down = frame({key(true, c.key)});
        EXPECT_TRUE(down.*c.flag) << SDL_GetKeyName(c.key);
        EXPECT_FALSE(down.quit) << SDL_GetKeyName(c.key);
        EXPECT_FALSE(down.pressed) << "a key other than Space is no tap";
        // Sending the key up also leaves no key down for the next case in the table.
        EXPECT_FALSE(frame({key(false, c.key)}).*c.flag) << "only the key going down counts";
    }
    const auto other = frame({key(true, SDLK_a)});
    EXPECT_FALSE(other.quit || other.back || other.pauseKey || other.confirm);
}

TEST_F(WindowTest, ShiftTabWalksBackAndOnlyTheWalkingKeysRepeat)
{
    SDL_Event shiftTab = key(true, SDLK_TAB);
    // Shift is written into the event itself, as a pushed event does not change the state of the
    // real keyboard.
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    const auto back = frame({shiftTab});
    EXPECT_TRUE(back.previous);
    EXPECT_FALSE(back.next);
    EXPECT_TRUE(frame({key(true, SDLK_DOWN, true)}).down) << "a held arrow walks on";
    EXPECT_FALSE(frame({key(true, SDLK_ESCAPE, true)}).back) << "a held Escape goes back once";
}

TEST_F(WindowTest, LosingFocusOrBeingMinimisedIsReported)
{
    // Each kind gets a frame of its own, so one that is recognised cannot cover for another that
    // is not.
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        EXPECT_TRUE(frame({e}).focusLost) << int(what);
    }
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_FALSE(frame({gained}).focusLost);
    // SDL's offscreen driver hides and shows a window as it opens it.
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
    SDL_Event shown = hidden;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    // A frame is judged by how it ends: hidden and then shown again is no loss, while hidden
    // alone, as in the loop above, is.
    EXPECT_FALSE(frame({hidden, shown}).focusLost);
}

TEST_F(WindowTest, F11TogglesFullScreenAndBack)
{
    ASSERT_FALSE(video.isFullscreen());
    // The press toggles and the release does nothing; a toggle on both would leave the window as
    // it was.
    frame({key(true, SDLK_F11), key(false, SDLK_F11)});
    EXPECT_TRUE(video.isFullscreen());
    frame({key(true, SDLK_F11, true)});  // a held key repeats; that is not another press
    EXPECT_TRUE(video.isFullscreen());
    frame({key(true, SDLK_F11)});
    EXPECT_FALSE(video.isFullscreen());
}

// A screen where nothing changes is drawn once; any change, or a window that
// lost its picture, draws it again.
TEST_F(WindowTest, AStillSceneIsDrawnOnceUntilSomethingChanges)
{
    cs::Runtime rt;
    rt.log().setEcho(false);
    auto root = std::make_unique<GameObject>("Scene");
    root->addChild("Camera").add<cs::Camera>().background = kSky;
    GameObject& label = root->addChild("Label");
    label.setPosition({270, 480, 0});
    cs::Text& text = label.add<cs::Text>();
    text.text = "3";
    GameObject& crate = root->addChild("Crate");
    crate.add<cs::Sprite>().size = {1, 1};
    rt.adoptScene("Test", std::move(root));

    // present() tells whether it drew. The true results are followed by quiet calls where it
    // matters, so that drawing anew every time would fail as surely as missing a change.
    EXPECT_TRUE(video.present(rt)) << "the first frame";
    EXPECT_FALSE(video.present(rt));
    EXPECT_FALSE(video.present(rt));
    text.text = "4";
    EXPECT_TRUE(video.present(rt)) << "a label changed";
    EXPECT_FALSE(video.present(rt));
    crate.setPosition({0.01f, 0, 0});
    EXPECT_TRUE(video.present(rt)) << "a crate moved a little";
    crate.setActive(false);
    EXPECT_TRUE(video.present(rt)) << "a crate went";
    // Whatever may have taken the picture from the window draws the still
    // scene once more: the pause screen would keep a black hole otherwise.
    struct Loss {
        const char* what;
        Uint32 type;
        Uint8 windowEvent;
    };
    // The two render events belong to the renderer and not to a window event, so they carry 0 in
    // the last column.
    const Loss losses[] = {
        {"uncovered", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
        {"maximised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED},
        {"focus back", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"render targets reset", SDL_RENDER_TARGETS_RESET, 0},
        {"render device reset", SDL_RENDER_DEVICE_RESET, 0},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.what);
        SDL_Event e{};
        e.type = loss.type;
        e.window.event = loss.windowEvent;
        // The poll inside frame() is what notices the loss; the present() after it draws although
        // the scene is unchanged since the last picture.
        frame({e});
        EXPECT_TRUE(video.present(rt));
        EXPECT_FALSE(video.present(rt)) << "and once only";
    }
}

TEST_F(WindowTest, WindowScreenshotShowsTheScene)
{
    cs::Runtime rt;
    rt.log().setEcho(false);
    auto root = std::make_unique<GameObject>("Scene");
    root->addChild("Camera").add<cs::Camera>().background = kSky;
    rt.adoptScene("Test", std::move(root));
    const fs::path dir = freshTempDir("window");
    std::string error;
    // With no present() before it there is no picture to save, and the call says so by returning
    // false.
    EXPECT_FALSE(video.saveWindowScreenshot((dir / "early.png").string(), error));  // nothing shown yet
    video.present(rt);
    ASSERT_TRUE(video.saveWindowScreenshot((dir / "window.png").string(), error)) << error;
    Png shot(dir / "window.png");
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 540);
    EXPECT_EQ(shot.height(), 960);
    EXPECT_TRUE(near(shot.at(3, 3), kSky)) << show(shot.at(3, 3));
    EXPECT_TRUE(near(shot.at(536, 956), kSky));
    fs::remove_all(dir);
}

// What the window gets ready while it opens (the first scene's pictures and
// texts) draws pixel for pixel as what is loaded on first draw, and a missing
// or broken picture is reported in the same words.
TEST(WindowFirstFrame, GotReadyAheadItDrawsAsLoadedOnFirstDrawAndReportsFaultsAlike)
{
    // No fixture is used here, because WindowTest opens its window without these assets, and this
    // test needs to choose what is got ready at opening.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path assets = freshTempDir("ahead");
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(white, (assets / "white.png").string().c_str()), 0);
    SDL_FreeSurface(white);
    std::ofstream(assets / "broken.png") << "not a picture";
    struct Shown {
        const char* picture;
        float x;
        Color tint;  // a missing picture draws its rectangle in it
    };
    const std::vector<Shown> shown = {{"white.png", -1.5f, kGreen}, {"missing.png", 0.0f, kRed},
                                      {"broken.png", 1.5f, kYellow}};
    // As in the sound test, index 0 is the pass that loads on first draw and index 1 the pass that
    // gets ready ahead; shots follows the same order.
    std::vector<std::string> said[2];
    std::vector<std::unique_ptr<Png>> shots;
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "got ready ahead" : "loaded on first draw");
        // Runtime and window are new in each pass, so nothing loaded or reported in the first can
        // help or silence the second.
        cs::Runtime rt;
        rt.log().setEcho(false);
        auto root = std::make_unique<GameObject>("Scene");
        auto& camera = root->addChild("Camera").add<cs::Camera>();
        camera.background = kSky;
        camera.size = 5.0f;  // 96 pixels a unit
        for (const auto& s : shown) {
            GameObject& o = root->addChild(s.picture);
            o.setLocalPosition({s.x, 0.0f, 0.0f});
            auto& sprite = o.add<cs::Sprite>();
            sprite.picture = s.picture;
            sprite.color = s.tint;
        }
        auto label = [&](GameObject& parent, const char* words, float y, const char* align) {
            GameObject& o = parent.addChild(words);
            o.setLocalPosition({270.0f, y, 0.0f});
            auto& text = o.add<cs::Text>();
            text.text = words;
            text.align = align;
            text.fontSize = 40;
            text.size = {400.0f, 120.0f};
            text.color = kYellow;
            return &o;
        };
        label(*root, "CRATE STACK", 150.0f, "center");
        label(*root, "two lines,\nright", 800.0f, "right");
        label(*root, "shown later", 300.0f, "center")->setActive(false);
        // Has to be gathered before the next step moves the tree away. Of the three labels the
        // inactive one is left out, hence two texts.
        const cs::SceneAssets first = cs::SceneAssets::of(root.get());
        EXPECT_EQ(first.texts.size(), 2u) << "a hidden text is not drawn first";
        rt.adoptScene("Test", std::move(root));
        cs::SdlVideo video;
        std::string error;
        ASSERT_TRUE(video.open(540, 960, false, assets.string(), rt.log(), error, ahead ? first : cs::SceneAssets{}))
            << error;
        video.present(rt);
        const fs::path png = assets / (ahead ? "ahead.png" : "late.png");
        ASSERT_TRUE(video.saveWindowScreenshot(png.string(), error)) << error;
        shots.push_back(std::make_unique<Png>(png));
        ASSERT_TRUE(shots.back()->loaded());
        for (const auto& s : shown) {
            // The camera is at the world origin here, so world y 0 is canvas y 480, and the
            // pictures stand at x 270 - 144 = 126, 270 and 414.
            const Color at = shots.back()->at(270 + static_cast<int>(s.x * 96.0f), 480);
            EXPECT_TRUE(near(at, s.tint)) << s.picture << " " << show(at);
        }
        // The comparison is about picture faults, so lines on other subjects are left out and may
        // differ between the two ways of loading.
        for (const auto& line : rt.log().lines())
            if (line.text.find("picture") != std::string::npos)
                said[ahead].push_back(line.text);
    }
    ASSERT_EQ(said[0].size(), 2u);
    EXPECT_NE(said[0][0].find("missing.png"), std::string::npos);
    EXPECT_NE(said[0][1].find("broken.png"), std::string::npos);
    EXPECT_EQ(said[1], said[0]) << "the worker's reasons are reported word for word";
    // Two equally empty pictures would pass the pixel comparison below, so the texts are first
    // shown to be there. The areas are the label boxes: y 150 ± 60 and 800 ± 60, x 270 ± 200.
    EXPECT_GT(shots[1]->countUnlike(kSky, 70, 90, 470, 210), 300) << "the title is drawn";
    EXPECT_GT(shots[1]->countUnlike(kSky, 70, 740, 470, 860), 300) << "the two lines are drawn";
    int differ = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            differ += shots[0]->at(x, y) == shots[1]->at(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "pixels that differ between the two ways";
    fs::remove_all(assets);
}

}  // namespace
