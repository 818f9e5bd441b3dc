#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// Judges every dropped crate at its first landing contact. A crate whose
// centre lands within `window` of the centre of the top of the tower (the
// highest landed crate, or the ground while there is none) is perfect: it is
// lined up on it (x to its centre, angle to 0), so a run of perfects builds a
// straight tower. Perfects in a row make the streak; each one shows
// "Perfect!" and a ring at the crate and plays the next note up (at most an
// octave). Any other landing ends the streak with a short sound of its own; a
// crate that lands anywhere but on the tower's top counts as lost.
class PerfectDrops : public Described<PerfectDrops, Behaviour> {
public:
    static Handle<PerfectDrops> instance;  // the live level's judge

    float window = 0.12f;            // largest |offset| of centres, in world units, that is perfect
    Handle<GameObject> Popup;        // a "Perfect!" label template, copied onto Canvas
    Handle<GameObject> Canvas;
    Handle<GameObject> Ring;         // a world sprite template, copied at the crate
    Handle<GameObject> StreakPanel;  // the HUD's streak, shown while a streak of 2 or more runs
    Handle<Text> StreakText;         // on it: "x3"
    Handle<GameObject> Notes;        // children with one rising note each, lowest first
    Handle<GameObject> MissSound;    // plays when a landing ends a streak

    // Who else wants to know of each perfect (a phone's vibration, for
    // instance): called with the streak it makes, after the crate is lined up.
    // Run-wide; an empty function removes it.
    static void setPerfectListener(std::function<void(int streak)> listener);

    // The crate's first landing contact after its drop, on `below`. Says
    // whether it landed on the tower's top (true too while no judge is
    // registered); a crate that did not is lost.
    static bool crateLanded(GameObject& crate, GameObject& below);
    // The crate fell into a "GameOver" area: it is lost.
    static void crateFellOff();

    void awake() override;
    void start() override;
    std::string validate() const override;

    int streak() const { return streak_; }
    int bestStreak() const { return best_; }
    int perfects() const { return perfects_; }
    int lost() const { return lost_; }

    static void describe(Describe<PerfectDrops>& d);

private:
    bool judge(GameObject& crate, GameObject& below);
    void celebrate(GameObject& crate);
    void showStreak();

    int streak_ = 0;
    int best_ = 0;
    int perfects_ = 0;
    int lost_ = 0;
};

}  // namespace cs
