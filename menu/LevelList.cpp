#include "menu/LevelList.h"

#include <algorithm>

#include "level/SavedProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs {

namespace {
const char* const kDonePicture = "button_green.png";
const char* const kReachedPicture = "button_blue.png";
const char* const kLockedPicture = "button.png";
// A locked level's button is greyed and its number with it, so that it does
// not look like the buttons that can be pressed.
const Color kPlain{255, 255, 255, 255};
const Color kLockedButtonTint{120, 120, 132, 255};
const Color kLockedNumberColour{150, 160, 185, 255};
}  // namespace

void LevelList::describe(Describe<LevelList>& d)
{
    d.name("LevelList")
        .field("Panel", &LevelList::Panel)
        .field("ContinueButton", &LevelList::ContinueButton)
        .field("ContinueLabel", &LevelList::ContinueLabel)
        .field("ButtonSFX", &LevelList::ButtonSFX)
        .operation("Show", &LevelList::Show)
        .operation("Hide", &LevelList::Hide)
        .operation("Continue", &LevelList::Continue)
        .operation("Open", &LevelList::Open);
}

int LevelList::furthestLevel() const { return std::max(0, store().getInt(SavedProgress::kFurthestLevel)); }

LevelList::Look LevelList::lookOf(int levelNumber) const
{
    if (store().getInt(SavedProgress::levelDoneKey(levelNumber)) == 1)
        return Look::Done;
    // Level 1 is always open, as Play opens it.
    if (levelNumber <= std::max(1, furthestLevel()))
        return Look::Reached;
    return Look::Locked;
}

void LevelList::start()
{
    showLevels();
    showContinue();
}

void LevelList::showLevels()
{
    GameObject* panel = Panel.get();
    if (panel == nullptr)
        return;
    for (const auto& child : panel->children()) {
        const int n = SavedProgress::levelNumberOf(child->name());
        Button* button = child->get<Button>();
        if (n == 0 || button == nullptr)
            continue;
        const Look look = lookOf(n);
        button->interactable = look != Look::Locked;
        button->color = look == Look::Locked ? kLockedButtonTint : kPlain;
        button->picture = look == Look::Done ? kDonePicture : look == Look::Reached ? kReachedPicture : kLockedPicture;
        if (GameObject* mark = child->child("Done"))
            mark->setActive(look == Look::Done);
        if (GameObject* mark = child->child("Locked"))
            mark->setActive(look == Look::Locked);
        if (GameObject* label = child->child("Label"))
            if (Text* number = label->get<Text>())
                number->color = look == Look::Locked ? kLockedNumberColour : kPlain;
    }
}

void LevelList::showContinue()
{
    const int furthest = furthestLevel();
    setActiveOf(ContinueButton, furthest > 0);
    if (furthest > 0)
        setTextOf(ContinueLabel, "Continue: Level " + std::to_string(furthest));
}

void LevelList::Show()
{
    playSoundOf(ButtonSFX);
    showLevels();
    setActiveOf(Panel, true);
}

void LevelList::Hide()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Panel, false);
}

void LevelList::Continue()
{
    // A save from a game with more levels than this one continues at its last level.
    int n = std::max(1, furthestLevel());
    while (n > 1 && !runtime().knowsScene(SavedProgress::levelSceneName(n)))
        --n;
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(SavedProgress::levelSceneName(n));
}

void LevelList::Open(const std::string& sceneName)
{
    const int n = SavedProgress::levelNumberOf(sceneName);
    if (n == 0 || lookOf(n) == Look::Locked) {
        log().warning("level list: \"" + sceneName + "\" is not open yet");
        return;
    }
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(sceneName);
}

}  // namespace cs
