#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Behind the live tower of the endless level and the daily tower: a faint
// copy of the best run's tower, each crate where it came to rest. It is
// drawn from stored resting places (sprites only: no bodies, no physics),
// so it is there only once a run has ended, and the settings can hide it.
//
// A crate's resting place is one stored integer (see pack): the tower's
// crates in order of height, each its height above the one before in
// 1/64 units, its x in 1/512 units and its tilt in 1/512 radians (a square
// looks the same every quarter turn, so the tilt is kept within 45 degrees).
class BestGhost : public Described<BestGhost, Behaviour> {
public:
    Handle<GameObject> GhostCrate;  // template: a sprite the size of a crate
    bool perDay = false;            // the daily tower: the ghost of the day's best run

    struct Rest {
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
    };
    // The stored integers of a tower, and back; `base` is the lowest
    // crate's height in 1/1000 units. Heights never drift: each step is
    // taken from where the unpacked tower has got to.
    static std::vector<int> pack(std::vector<Rest> crates, int& base);
    static std::vector<Rest> unpack(const std::vector<int>& packed, int base);

    void start() override;
    void update() override;

    static void describe(Describe<BestGhost>& d);

private:
    std::string prefix() const;  // of the stored keys: "GhostEndless" or "GhostDaily"
    void show();
    void keepThisRunIfBest();
    void followSetting();

    bool kept_ = false;
    bool hidden_ = false;
    std::vector<Handle<GameObject>> ghosts_;
};

}  // namespace cs
