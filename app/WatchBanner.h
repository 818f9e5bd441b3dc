#pragma once

#include <functional>
#include <string>

#include "platform/render/SceneRenderer.h"

namespace cs {

// Over a run watched from a replay code: a strip at the foot of the canvas
// saying that this is a replay, how far it has got, and how to speed it up;
// or, while a code is caught up to the fall it opens at, a cover over the
// whole canvas with a line saying so.
class WatchBanner {
public:
    struct Strip {
        std::string text;  // "" while nothing is watched
        bool coversAll = false;
    };
    using Source = std::function<Strip()>;
    // The strip's height in canvas pixels: what is shown under it keeps above it.
    static constexpr float kStripHeight = 44.0f;
    static SceneRenderer::Overlay of(Source source);
    // Frames as m:ss.
    static std::string clock(long frames);
};

}  // namespace cs
