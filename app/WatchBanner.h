#pragma once

#include <functional>

#include "platform/render/SceneRenderer.h"

namespace cs {

// Over a run watched from a replay code: a strip at the foot of the canvas
// saying that this is a replay, how far it has got, and how to speed it up.
class WatchBanner {
public:
    // Frames played and frames in all of the watched run; false while none is watched.
    using Progress = std::function<bool(long& at, long& total)>;
    static SceneRenderer::Overlay of(Progress progress);
};

}  // namespace cs
