#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The main menu's level list: a panel of buttons named Level1, Level2, …,
// one per numbered level. A done level's button is green and shows its best
// stars (or says "done" for a level done before it had stars); a level
// reached and not yet done is blue; the rest are locked (dimmed, no press).
// The menu's Continue button opens the furthest level reached, or Endless
// once the last level is done (on a fresh save it is hidden, and Play moves
// into the middle of the room so no gap is left where it will be); the menu's Endless button shows from the
// last level on, with the endless best beside it; the menu shows the stars
// earned out of all there are.
class LevelList : public Described<LevelList, Behaviour> {
public:
    Handle<GameObject> Panel;           // holds the level buttons
    Handle<GameObject> ContinueButton;  // hidden on a fresh save
    Handle<GameObject> PlayButton;      // above Continue; may be unset
    float playAloneY = 0.0f;            // Play's canvas y while Continue is hidden; 0 leaves it
    Handle<Text> ContinueLabel;         // "Continue: Level 3"
    Handle<GameObject> ButtonSFX;
    Handle<GameObject> EndlessButton;   // hidden until the last level is reached
    Handle<Text> EndlessBest;           // "Best 57" beside it
    Handle<Text> StarsTotal;            // "17 / 30"

    void start() override;

    void Show();
    void Hide();
    void Continue();
    void Endless();
    // Opens the level of that scene name (a button's argument).
    void Open(const std::string& sceneName);

    // What the list shows for level N.
    enum class Look { Locked, Reached, Done };
    Look lookOf(int levelNumber) const;
    int furthestLevel() const;
    // The level Continue opens: the furthest reached, at most the last there is.
    int continueLevel() const;
    // The highest N with a scene "LevelN" (at least 1).
    int lastLevel() const;
    int starsEarned() const;
    bool lastLevelDone() const;

    static void describe(Describe<LevelList>& d);

private:
    void showLevels();
    void showContinue();
    void showEndless();
    void showStars(GameObject& button, int levelNumber, Look look);
};

}  // namespace cs
