#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Marks up the side of the screen every `every` crates of height ("50",
// "100", …), placed where a tower of that many crates would reach, so the
// player sees how high the tower is. With a `BestFlag`, a flag stands at the
// height of the best endless run (as the run began); while that height is
// still above the view the flag waits at the top of the play area, so the
// record is seen coming, and when the tower passes it the flag turns gold,
// reads "Beaten" and gives a short pulse.
class AltitudeMarks : public Described<AltitudeMarks, Behaviour> {
public:
    Handle<GameObject> Marks;     // canvas object whose children are the mark labels (Text), used in turn
    Handle<GameObject> BestFlag;  // canvas object with an Image (the flag); none outside Endless
    int every = 50;               // crates between two marks
    float pitch = 1.015f;         // world units a stacked crate adds to the tower
    float markX = 24.0f;          // canvas x of the marks
    float playTop = 190.0f;       // canvas y where the HUD ends: no mark above it; the flag waits there

    void start() override;
    void update() override;
    std::string validate() const override;

    // The world height the top of a tower of `crates` reaches.
    float heightOf(int crates) const;
    int best() const { return best_; }
    bool bestPassed() const { return passed_; }

    static void describe(Describe<AltitudeMarks>& d);

private:
    void placeMarks(const Camera& camera, float viewBottom, float viewTop);
    void placeBestFlag(const Camera& camera, float viewBottom);

    float groundTop_ = 0.0f;
    int best_ = 0;
    bool passed_ = false;
    float pulse_ = 0.0f;  // seconds of the pulse left
    Vec2 flagSize_{};
};

}  // namespace cs
