#pragma once

#include "platform/render/SceneRenderer.h"

namespace cs {

class AdNetwork;
class Runtime;

// Draws what the ad network is showing, over the game, with SceneRenderer's
// helpers: the banner as a strip at the bottom (dimmed with the screen under
// an open panel), a video as a full-screen
// in-house ad for Crate Stack with a countdown and a Skip control.
class AdOverlay {
public:
    // For SdlVideo::scene().addOverlay() and saveScreenshot(); draws nothing
    // once the network is gone.
    static SceneRenderer::Overlay of(const AdNetwork& network);
    static void draw(const AdNetwork& network, SceneRenderer& renderer);

private:
    static void drawBanner(SceneRenderer& r);
    static void dimBannerUnderPanels(const Runtime& runtime, SceneRenderer& r);
    static void drawVideo(const AdNetwork& network, SceneRenderer& r);
    static void drawVideoControls(const AdNetwork& network, SceneRenderer& r);
    static void drawInHouseAd(SceneRenderer& r);
};

}  // namespace cs
