// The ad overlays as drawn: screenshots through the headless path, read back
// pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/AdOverlay.h"
#include "platform/adnet/AdLayout.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/base/Paths.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/SdlVideo.h"
#include "tests/ads/AdProbe.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// The camera background of these tests, so a pixel of this colour means that no overlay covers it.
constexpr Color kSky{20, 140, 60, 255};
// The colours expected of the overlay: the video's backdrop, then the banner's strip and its top
// edge, then the boxes of the video's controls.
constexpr Color kNight{22, 26, 44, 255};
constexpr Color kStrip{34, 40, 66, 255};
constexpr Color kGold{255, 205, 70, 255};
constexpr Color kControl{62, 68, 96, 255};

// Allows a difference of 4 in each colour channel and ignores alpha: a red of 38 still matches 34,
// and 39 does not.
bool near(Color a, Color b)
{
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt.log().setEcho(false);
        auto root = std::make_unique<GameObject>("Scene");
        root->addChild("Camera").add<Camera>().background = kSky;
        rt.adoptScene("Mainmenu", std::move(root));
        ads.initialise("1112223", false);
        // 120 frames are 2 s, enough for the banner (0.5 s) and the rewarded video (2 s) to be
        // ready when a test begins.
        for (int i = 0; i < 120; ++i)
            rt.frame(1.0f / 60.0f);
    }

    // The canvas with the overlay, as RGBA pixels.
    Color pixel(int x, int y)
    {
        // The picture is taken at the first call and kept, so later calls read the same moment
        // even if frames have run since. A test that needs a new picture must free the surface and
        // set it to null.
        if (!shot) {
            // The process id keeps test processes that run at the same time from overwriting each
            // other's file.
            const fs::path png =
                fs::temp_directory_path() / ("cratestack-adoverlay-" + std::to_string(::getpid()) + ".png");
            std::string error;
            EXPECT_TRUE(saveScreenshot(rt, png.string(), 540, 960, findAssetsDir(), rt.log(), error,
                                       {AdOverlay::of(ads)}))
                << error;
            SDL_Surface* loaded = IMG_Load(png.string().c_str());
            EXPECT_NE(loaded, nullptr) << IMG_GetError();
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the
            // indexing below relies on.
            shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            fs::remove(png);
        }
        // Rows are pitch bytes apart, which may be more than four times the width. Pixel (10, 2)
        // starts at 2 * pitch + 40.
        const auto* p = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // SDL_FreeSurface accepts null, so a test that took no picture ends cleanly too.
    void TearDown() override { SDL_FreeSurface(shot); }

    Runtime rt;
    // Declared after the runtime it refers to, so it is destroyed first.
    AdNetwork ads{rt, testAdConfig()};
    SDL_Surface* shot = nullptr;
};

TEST_F(AdOverlayTest, NothingShowingDrawsNothing)
{
    EXPECT_TRUE(near(pixel(270, 920), kSky));
    EXPECT_TRUE(near(pixel(10, 10), kSky));
}

TEST_F(AdOverlayTest, TheBannerIsAStripAtTheBottomAndLeavesTheRestAlone)
{
    ads.show("quibo");
    rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(near(pixel(270, static_cast<int>(AdLayout::kBanner.y) + 1), kGold)) << "its top edge";
    EXPECT_TRUE(near(pixel(532, 952), kStrip));
    EXPECT_TRUE(near(pixel(270, static_cast<int>(AdLayout::kBanner.y) - 2), kSky));
    EXPECT_TRUE(near(pixel(270, 400), kSky));
}

// The banner is drawn over the scene, so a panel's dimmer ("Quit?", the
// settings) must dim it too; a hidden dimmer, or a large button that does
// something, leaves it as it is.
TEST_F(AdOverlayTest, APanelsDimmerDimsTheBannerAsItDimsTheScreen)
{
    constexpr Color kDimmer{8, 18, 40, 150};
    // A dimmer of alpha 150 keeps 105/255 of what lies beneath. For red that is 34 * 105/255 + 8 *
    // 150/255, or 14.0 + 4.7, which rounds to 19.
    const Color dimmedStrip{19, 27, 51, 255};  // kStrip under kDimmer
    enum class Over { Nothing, Dimmer, HiddenDimmer, ButtonThatActs };
    const struct {
        Over over;
        Color strip;
    } cases[] = {
        {Over::Nothing, kStrip},
        {Over::Dimmer, dimmedStrip},
        {Over::HiddenDimmer, kStrip},
        {Over::ButtonThatActs, kStrip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.over));
        auto root = std::make_unique<GameObject>("Scene");
        root->addChild("Camera").add<Camera>().background = kSky;
        if (c.over != Over::Nothing) {
            GameObject& panel = root->addChild("Panel");
            panel.setPosition({270.0f, 480.0f, 0.0f});
            // Centred on the panel at (270, 480) and 540 by 960 in size, the dimmer covers the
            // whole canvas, the banner included.
            auto& dim = panel.addChild("Dim").add<Button>();
            dim.size = {540.0f, 960.0f};
            dim.picture = "";
            dim.color = kDimmer;
            // The click handler is the only difference from the Dimmer case, so it alone decides
            // that the banner is not dimmed.
            if (c.over == Over::ButtonThatActs)
                dim.addClickHandler([] {});
            // The panel is hidden and not the dimmer itself, so the overlay has to respect an
            // inactive parent.
            panel.setActive(c.over != Over::HiddenDimmer);
        }
        rt.adoptScene("Mainmenu", std::move(root));
        ads.show("quibo");
        rt.frame(1.0f / 60.0f);
        // Drops the picture of the previous case, or pixel() would go on reading it. The null also
        // keeps TearDown from freeing the surface twice.
        SDL_FreeSurface(shot);
        shot = nullptr;
        EXPECT_TRUE(near(pixel(532, 952), c.strip));
    }
}

TEST_F(AdOverlayTest, AVideoCoversEverythingWithItsCountdownAndSkipControl)
{
    // The banner is shown first, so that the check near the bottom edge proves the video is drawn
    // over it.
    ads.show("quibo");
    ads.show("rewardedVideo");
    rt.frame(1.0f / 60.0f);
    EXPECT_TRUE(near(pixel(10, 300), kNight));
    EXPECT_TRUE(near(pixel(270, 955), kNight)) << "over the banner too";
    // Just inside the top-left corner of each control, clear of its text.
    auto corner = [&](const AdRect& r) { return pixel(static_cast<int>(r.x) + 3, static_cast<int>(r.y) + 3); };
    EXPECT_TRUE(near(corner(AdLayout::kSkip), kControl));
    EXPECT_TRUE(near(corner(AdLayout::kCountdown), kControl));
}

}  // namespace
}  // namespace cs::test
