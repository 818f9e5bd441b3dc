#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

class Runtime;

// On a numbered level's complete panel: the stars the run has earned, lit one
// by one, and the level's best kept in the store (only ever raised). One star
// for completing the level, two with no crate lost, three with a perfect
// streak of three or more as well. Stars pay no coins.
class LevelStars : public Described<LevelStars, Behaviour> {
public:
    Handle<GameObject> Star1;  // pictures on the panel, dim until lit
    Handle<GameObject> Star2;
    Handle<GameObject> Star3;
    Handle<GameObject> StarSound;  // plays as each star lights
    float firstStarAfter = 0.5f;   // seconds from the panel to the first star
    float starInterval = 0.4f;     // seconds between stars

    static int starsFor(int lostCrates, int bestStreak);
    // What the run in this scene has earned: 0 unless it is a numbered level
    // that has been completed.
    static int earnedNow(const Runtime& runtime);

    void start() override;
    void update() override;
    std::string validate() const override;

    int lit() const { return lit_; }

    static void describe(Describe<LevelStars>& d);

private:
    void award();
    void show(int star, bool lit);  // star 1 to 3

    bool awarded_ = false;
    int earned_ = 0;
    int lit_ = 0;
    float untilNext_ = 0.0f;
};

}  // namespace cs
