#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The main menu's level list: a panel of buttons named Level1, Level2, …,
// one per numbered level. A done level's button is green and says so; a level
// reached and not yet done is blue; the rest are locked (dimmed, no press).
// The menu's Continue button opens the furthest level reached.
class LevelList : public Described<LevelList, Behaviour> {
public:
    Handle<GameObject> Panel;           // holds the level buttons
    Handle<GameObject> ContinueButton;  // hidden on a fresh save
    Handle<Text> ContinueLabel;         // "Continue: Level 3"
    Handle<GameObject> ButtonSFX;

    void start() override;

    void Show();
    void Hide();
    void Continue();
    // Opens the level of that scene name (a button's argument).
    void Open(const std::string& sceneName);

    // What the list shows for level N.
    enum class Look { Locked, Reached, Done };
    Look lookOf(int levelNumber) const;
    int furthestLevel() const;

    static void describe(Describe<LevelList>& d);

private:
    void showLevels();
    void showContinue();
};

}  // namespace cs
