#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// On the level's camera: when the run ends in a crash, the camera stops
// following and eases back over `seconds` until the whole tower, from the
// ground to its top, fills the view with a margin; the level manager holds
// its panel back as long (GameManager::gameOverPanelAfter). With reduced
// motion the view cuts to the whole tower at once and holds it as long.
class CrashPullBack : public Described<CrashPullBack, Behaviour> {
public:
    float seconds = 1.5f;
    float margin = 2.0f;  // world units of sky above the top and of ground below

    void update() override;
    std::string validate() const override;

    bool pulling() const { return started_; }

    static void describe(Describe<CrashPullBack>& d)
    {
        d.name("CrashPullBack").field("seconds", &CrashPullBack::seconds).field("margin", &CrashPullBack::margin);
    }

private:
    void begin();

    bool started_ = false;
    float age_ = 0.0f;
    float fromY_ = 0.0f;
    float fromSize_ = 0.0f;
    float toY_ = 0.0f;
    float toSize_ = 0.0f;
};

}  // namespace cs
