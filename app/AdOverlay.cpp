/*
 * Paints the ad network's current state on top of the finished scene, and keeps no state of its
 * own. of() wraps draw() in a callback for the renderer; draw() asks the network what is showing
 * and paints banner, video and test mark in that order, each over the last. Boxes shared with
 * other code come from AdLayout, while the rest of the artwork uses fixed coordinates.
 */
#include "app/AdOverlay.h"

#include <string>
#include <string_view>

#include "platform/adnet/AdLayout.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Runtime.h"
#include "platform/render/OverlayPalette.h"

namespace cs {

namespace {
using overlay::kGold;
using overlay::kNight;
using overlay::kWhite;
constexpr Color kStrip{34, 40, 66, 255};
constexpr Color kDim{190, 198, 220, 255};
constexpr Color kControl{62, 68, 96, 255};
constexpr Color kTestMark{230, 60, 60, 255};

void fill(SceneRenderer& r, const AdRect& box, Color color) { r.drawRect(box.x, box.y, box.w, box.h, color); }

// Views, not strings: a label drawn every frame makes no string to draw.
void label(SceneRenderer& r, std::string_view text, const AdRect& box, int size, Color color,
           std::string_view align = "center")
{
    r.drawText(text, box.x, box.y, box.w, box.h, size, color, true, align);
}
}  // namespace

SceneRenderer::Overlay AdOverlay::of(const AdNetwork& network)
{
    // The callback may outlive the network, so it captures a handle and looks it up on each call
    // instead of keeping the reference.
    return [ads = Handle<const AdNetwork>(&network)](SceneRenderer& r) {
        if (const AdNetwork* n = ads.get())
            draw(*n, r);
    };
}

void AdOverlay::draw(const AdNetwork& network, SceneRenderer& r)
{
    if (network.bannerShowing()) {
        drawBanner(r);
        // Has to follow drawBanner(): the dimming is a fill laid over the strip just painted.
        dimBannerUnderPanels(network.runtime(), r);
    }
    if (network.videoShowing())
        drawVideo(network, r);
    // Painted last, because the video's full-screen fill would otherwise cover it.
    if (network.testMode() && (network.bannerShowing() || network.videoShowing()))
        label(r, "TEST AD", {190.0f, 90.0f, 160.0f, 36.0f}, 24, kTestMark);
}

void AdOverlay::drawBanner(SceneRenderer& r)
{
    const AdRect& b = AdLayout::kBanner;
    fill(r, b, kStrip);
    fill(r, {b.x, b.y, b.w, 3.0f}, kGold);
    r.drawPicture("crate_default.png", b.x + 14.0f, b.y + 12.0f, 58.0f, 58.0f);
    label(r, "Crate Stack \u2014 stack higher!", {b.x + 86.0f, b.y + 8.0f, 370.0f, 66.0f}, 28, kWhite, "left");
    // The badge is placed from the right edge: it starts 66 in and is 50 wide, which leaves a
    // margin of 16. The label below repeats the same box, so move both together.
    fill(r, {b.x + b.w - 66.0f, b.y + 26.0f, 50.0f, 30.0f}, kGold);
    label(r, "Ad", {b.x + b.w - 66.0f, b.y + 26.0f, 50.0f, 30.0f}, 20, kNight);
}

// The banner is drawn over the whole scene, so a panel's dimmer (a plain
// button that only catches taps) would leave it bright under "Quit?" or the
// settings: each dimmer that covers it dims it as it dims the screen.
void AdOverlay::dimBannerUnderPanels(const Runtime& runtime, SceneRenderer& r)
{
    const AdRect& b = AdLayout::kBanner;
    for (const Button* button : runtime.buttonsInTreeOrder()) {
        // A dimmer is known by what it lacks: a button with an action or a picture is a real
        // control and is passed over.
        const bool dimmer = button->enabled() && button->owner()->isVisible() && !button->hasAction() &&
                            button->picture.empty();
        // Two opposite corners inside an upright rectangle mean the whole strip is inside, so a
        // button that covers just part of the banner does not dim it. With two such panels open
        // the strip is filled twice, in tree order.
        if (dimmer && button->contains({b.x, b.y}) && button->contains({b.x + b.w, b.y + b.h}))
            fill(r, b, button->color);
    }
}

void AdOverlay::drawVideo(const AdNetwork& network, SceneRenderer& r)
{
    // The backdrop goes first and hides the game and any banner; the ad and then its controls are
    // painted on top of it.
    fill(r, AdLayout::kScreen, kNight);
    drawInHouseAd(r);
    drawVideoControls(network, r);
}

void AdOverlay::drawVideoControls(const AdNetwork& network, SceneRenderer& r)
{
    const AdRect& c = AdLayout::kCountdown;
    fill(r, c, kControl);
    label(r, std::to_string(network.secondsLeft()), c, 30, kWhite);
    const AdRect& s = AdLayout::kSkip;
    fill(r, s, kControl);
    fill(r, {s.x, s.y + s.h - 3.0f, s.w, 3.0f}, kDim);
    label(r, "Skip", s, 28, kWhite);
    const char* note = network.videoIsRewarded() ? "Rewarded video \u2014 watch to the end for your reward"
                                                 : "Advertisement";
    label(r, note, {20.0f, 132.0f, 500.0f, 40.0f}, 20, kDim);
}

// A made-up ad for our own game: a little tower of crates on the platform.
void AdOverlay::drawInHouseAd(SceneRenderer& r)
{
    r.drawPicture("sky.png", 40.0f, 190.0f, 460.0f, 470.0f);
    r.drawPicture("platform.png", 150.0f, 590.0f, 240.0f, 44.0f);
    const char* crates[] = {"crate_default.png", "crate03.png", "crate07.png", "crate11.png"};
    // Crates alternate 7 left and 7 right of x 220 and rise 86 at a time: i = 0 lands at (213,
    // 510), i = 1 at (227, 424), i = 3 at (227, 252). The lowest is 80 high and so ends at 590,
    // the platform's top; the step of 86 leaves 6 between crates.
    for (int i = 0; i < 4; ++i)
        r.drawPicture(crates[i], 220.0f + static_cast<float>((i % 2) * 14 - 7), 510.0f - 86.0f * i, 100.0f, 80.0f);
    label(r, "Crate Stack", {20.0f, 680.0f, 500.0f, 80.0f}, 60, kWhite);
    label(r, "stack higher!", {20.0f, 755.0f, 500.0f, 50.0f}, 36, kGold);
    r.drawPicture("button_green.png", 140.0f, 830.0f, 260.0f, 76.0f);
    label(r, "Play free", {140.0f, 830.0f, 260.0f, 72.0f}, 32, kWhite);
}

}  // namespace cs
