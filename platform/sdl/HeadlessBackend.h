#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/render/SceneRenderer.h"

namespace cs {

// The backend of tests, the bot and benchmarks: no window and no sound
// device. Input comes from a script, every frame lasts 1/60 s, nothing is
// shown, and a screenshot is drawn off screen at the size given. It sits
// with the SDL files because that drawing is SDL's software renderer.
class HeadlessBackend : public Backend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // The input of the frame about to run.
    using InputScript = std::function<InputSnapshot()>;

    // Screenshots are width x height pixels with pictures from assetsDir.
    HeadlessBackend(InputScript script, int width, int height, std::string assetsDir);

    // Drawn over the game in screenshots, as on screen (ad screens).
    void addOverlay(SceneRenderer::Overlay overlay) { overlays_.push_back(std::move(overlay)); }

    InputSnapshot poll() override { return script_ ? script_() : InputSnapshot{}; }
    float frameSeconds() override { return kFrameSeconds; }
    void present(Runtime& /*runtime*/) override {}
    // Silence that counts what it was asked to play.
    std::unique_ptr<AudioOutput> makeAudio() override;
    bool saveScreenshot(Runtime& runtime, const std::string& pngPath, std::string& error) override;

private:
    InputScript script_;
    int width_;
    int height_;
    std::string assetsDir_;
    std::vector<SceneRenderer::Overlay> overlays_;
};

}  // namespace cs
