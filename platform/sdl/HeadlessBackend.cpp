/*
 * Supplies silent audio and passes each screenshot request to a free function, with the stored
 * size, assets folder and the overlays added so far.
 */
#include "platform/sdl/HeadlessBackend.h"

#include "platform/core/Runtime.h"
#include "platform/sdl/SdlVideo.h"

namespace cs {

HeadlessBackend::HeadlessBackend(InputScript script, int width, int height, std::string assetsDir)
    : script_(std::move(script)), width_(width), height_(height), assetsDir_(std::move(assetsDir))
{
}

std::unique_ptr<AudioOutput> HeadlessBackend::makeAudio() { return std::make_unique<SilentAudio>(); }

bool HeadlessBackend::saveScreenshot(Runtime& runtime, const std::string& pngPath, std::string& error)
{
    // Without cs:: the name would find this member, which hides the free function and takes fewer
    // arguments.
    return cs::saveScreenshot(runtime, pngPath, width_, height_, assetsDir_, runtime.log(), error, overlays_);
}

}  // namespace cs
