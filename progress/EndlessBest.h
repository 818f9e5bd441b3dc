#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

#include <string>

namespace cs {

// Beside the endless level's manager: the most crates ever counted in one
// endless run, saved the moment a run beats it, shown in the HUD and on the
// end panel, with "New best!" when this run has beaten an earlier best. The
// longest perfect streak of any endless run is kept the same way.
class EndlessBest : public Described<EndlessBest, Behaviour> {
public:
    Handle<Text> HudBest;          // "Best 12"
    Handle<Text> PanelBest;        // "Best: 12" on the game-over panel
    Handle<Text> PanelRun;         // "Height 9   Streak 4": this run's crates and longest perfect streak
    Handle<GameObject> NewBestHud;    // shown for a moment when the best is beaten
    Handle<GameObject> NewBestPanel;  // shown on the end panel of a run that beat it
    float newBestShownFor = 2.0f;     // seconds the HUD's "New best!" stays
    bool perDay = false;              // the daily tower: the best of its day, not of all endless runs
    std::string label = "Best";       // "Best 12", "Best: 12"; the daily says "Today"

    void start() override;
    void update() override;

    int best() const { return best_; }
    int bestStreak() const { return bestStreak_; }

    static void describe(Describe<EndlessBest>& d);

private:
    void showBest();
    std::string key() const;
    void followStreak();

    int best_ = 0;
    int bestBefore_ = 0;  // the best as this run started
    int bestStreak_ = 0;  // the longest perfect streak of any endless run
    bool beaten_ = false;
    float hudShownLeft_ = 0.0f;
};

}  // namespace cs
