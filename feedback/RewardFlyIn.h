#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// When a rewarded video pays, a "+50" flies from the video button into the
// coin balance on screen, so the player sees the reward arrive.
class RewardFlyIn : public Described<RewardFlyIn, Behaviour> {
public:
    Handle<GameObject> Popup;   // a label template saying "+50"
    Handle<GameObject> Canvas;  // where the copies go
    Handle<GameObject> From;    // the video button; while it is hidden, FromPoint
    Vec2 FromPoint{270.0f, 700.0f};
    Handle<GameObject> To;      // the balance, or its coin icon
    float flightTime = 0.9f;    // seconds
    Handle<GameObject> Sound;   // played as each reward sets off

    void start() override;
    void update() override;
    std::string validate() const override;

    int flying() const { return static_cast<int>(flights_.size()); }

    static void describe(Describe<RewardFlyIn>& d);

private:
    struct Flight {
        Handle<GameObject> label;
        Vec2 from;
        float age = 0.0f;
    };
    void launch();
    void fly(Flight& flight, float dt);

    int rewardsSeen_ = 0;
    std::vector<Flight> flights_;
};

}  // namespace cs
