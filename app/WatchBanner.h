#pragma once

#include "platform/render/SceneRenderer.h"

namespace cs {

class Runtime;

// Over a run watched from a replay code: a strip at the foot of the canvas
// saying that this is a replay, how far it has got, and how to speed it up.
class WatchBanner {
public:
    static SceneRenderer::Overlay of(const Runtime& runtime, long frames);
};

}  // namespace cs
