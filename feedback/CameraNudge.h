#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Beside the level's camera: a short dip of the view, e.g. when a crate
// lands. The dip springs back within `duration`; kicks that overlap never add
// up beyond the deepest of them nor beyond maxDepth.
class CameraNudge final : public Described<CameraNudge, Behaviour> {
public:
    float maxDepth = 0.12f;  // world units
    float duration = 0.25f;  // seconds from the kick until the view is back

    void kick(float depth);
    void update() override;
    std::string validate() const override;

    float offset() const { return offset_; }

    static void describe(Describe<CameraNudge>& d)
    {
        d.name("CameraNudge").field("maxDepth", &CameraNudge::maxDepth).field("duration", &CameraNudge::duration);
    }

private:
    void applyOffset(float offset);

    float depth_ = 0.0f;   // of the current dip
    float age_ = 0.0f;     // seconds since it started
    float offset_ = 0.0f;  // what is applied to the camera now (<= 0)
};

}  // namespace cs
