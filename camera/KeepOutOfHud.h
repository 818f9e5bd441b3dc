#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// A world picture that shows only while it is below the HUD: a line across
// the level (where the finished tower's top will be) that the view puts at
// the HUD's height would otherwise run through its counters. As the view
// widens and the line comes down into the play area, it shows.
class KeepOutOfHud : public Described<KeepOutOfHud, Behaviour> {
public:
    float playTop = 140.0f;  // canvas y where the HUD ends

    void start() override;
    void update() override;

    static void describe(Describe<KeepOutOfHud>& d);
};

}  // namespace cs
