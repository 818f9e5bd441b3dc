/*
 * Works out the level buttons, the Continue and Endless buttons and the star total from integers
 * in the settings store, which it only reads. start fills them all once, while Show refreshes just
 * the level buttons before it opens the panel. lookOf decides a level's state both for drawing and
 * for Open, so what a button shows and what may be loaded follow one rule. Questions about the
 * last level and where Continue leads are passed to ContinuePoint.
 */
#include "menu/LevelList.h"

#include <algorithm>

#include "level/SavedProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "level/ContinuePoint.h"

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
const Color kStarLit{255, 255, 255, 255};
const Color kStarDim{70, 74, 96, 200};
}  // namespace

void LevelList::describe(Describe<LevelList>& d)
{
    d.name("LevelList")
        .field("Panel", &LevelList::Panel)
        .field("ContinueButton", &LevelList::ContinueButton)
        .field("ContinueLabel", &LevelList::ContinueLabel)
        .field("PlayButton", &LevelList::PlayButton)
        .field("playAloneY", &LevelList::playAloneY)
        .field("ButtonSFX", &LevelList::ButtonSFX)
        .field("EndlessButton", &LevelList::EndlessButton)
        .field("EndlessBest", &LevelList::EndlessBest)
        .field("StarsTotal", &LevelList::StarsTotal)
        .operation("Show", &LevelList::Show)
        .operation("Hide", &LevelList::Hide)
        .operation("Continue", &LevelList::Continue)
        .operation("Endless", &LevelList::Endless)
        .operation("Open", &LevelList::Open);
}

// A negative stored value becomes 0, which showContinue takes as nothing reached yet.
int LevelList::furthestLevel() const { return std::max(0, store().getInt(SavedProgress::kFurthestLevel)); }

LevelList::Look LevelList::lookOf(int levelNumber) const
{
    // The done flag is tested before the furthest level, so a level marked done stays open even
    // when its number is above the furthest one stored.
    if (store().getInt(SavedProgress::levelDoneKey(levelNumber)) == 1)
        return Look::Done;
    // Level 1 is always open, as Play opens it.
    if (levelNumber <= std::max(1, furthestLevel()))
        return Look::Reached;
    return Look::Locked;
}

int LevelList::lastLevel() const { return ContinuePoint::lastLevel(runtime()); }

int LevelList::starsEarned() const
{
    int total = 0;
    // Each level is clamped before it is added, so a stored -2 adds 0 and a value above kMostStars
    // adds kMostStars. The sum can therefore never pass the total that start prints after the
    // slash.
    for (int n = 1; n <= lastLevel(); ++n)
        total += std::clamp(store().getInt(SavedProgress::levelStarsKey(n)), 0, SavedProgress::kMostStars);
    return total;
}

void LevelList::start()
{
    showLevels();
    showContinue();
    showEndless();
    setTextOf(StarsTotal,
              std::to_string(starsEarned()) + " / " + std::to_string(lastLevel() * SavedProgress::kMostStars));
}

void LevelList::showEndless()
{
    const int best = std::max(0, store().getInt(SavedProgress::kEndlessBest));
    // An endless best above 0 is enough by itself: with 10 levels, furthest level 4 and best 57,
    // the button still shows.
    const bool open = furthestLevel() >= lastLevel() || best > 0;
    setActiveOf(EndlessButton, open);
    setTextOf(EndlessBest, open ? "Best " + std::to_string(best) : "");
}

void LevelList::showStars(GameObject& button, int levelNumber, Look look)
{
    // A level that is not done counts as 0 stars whatever the store holds, and that hides its star
    // pictures.
    const int stars = look == Look::Done ? store().getInt(SavedProgress::levelStarsKey(levelNumber)) : 0;
    // A level done before it could earn stars still says so.
    if (GameObject* mark = button.child("Done"))
        mark->setActive(look == Look::Done && stars <= 0);
    for (int star = 1; star <= SavedProgress::kMostStars; ++star) {
        GameObject* picture = button.child("Star" + std::to_string(star));
        if (picture == nullptr)
            continue;
        // The pictures show or hide together, and colour tells earned from missing: with 2 stars,
        // Star1 and Star2 are lit and any later one is dim. With 0 stars none is visible.
        picture->setActive(stars > 0);
        if (auto* image = picture->get<Image>())
            image->color = star <= stars ? kStarLit : kStarDim;
    }
}

void LevelList::showLevels()
{
    GameObject* panel = Panel.get();
    if (panel == nullptr)
        return;
    for (const auto& child : panel->children()) {
        const int n = SavedProgress::levelNumberOf(child->name());
        Button* button = child->get<Button>();
        // Children whose name gives no level number, or that carry no Button, are left as they
        // are, so the panel may hold other objects too.
        if (n == 0 || button == nullptr)
            continue;
        const Look look = lookOf(n);
        // This must agree with the check in Open, which refuses the same locked levels.
        button->interactable = look != Look::Locked;
        button->color = look == Look::Locked ? kLockedButtonTint : kPlain;
        button->picture = look == Look::Done ? kDonePicture : look == Look::Reached ? kReachedPicture : kLockedPicture;
        showStars(*child, n, look);
        // The "Locked" and "Label" children are optional; a button without them still gets its
        // picture, tint and stars.
        if (GameObject* mark = child->child("Locked"))
            mark->setActive(look == Look::Locked);
        if (GameObject* label = child->child("Label"))
            if (Text* number = label->get<Text>())
                number->color = look == Look::Locked ? kLockedNumberColour : kPlain;
    }
}

// A save from a game with more levels than this one (or a hand-edited one)
// continues at this game's last level. The levels are numbered without gaps,
// so that is one comparison, whatever number the save holds.
int LevelList::continueLevel() const { return ContinuePoint::continueLevel(runtime(), store()); }

void LevelList::showContinue()
{
    const int furthest = furthestLevel();
    setActiveOf(ContinueButton, furthest > 0);
    GameObject* play = PlayButton.get();
    // Play moves only while Continue is hidden, and only to a y above 0; its x and z are kept.
    if (furthest == 0 && play != nullptr && playAloneY > 0.0f) {
        const Vec3 at = play->position();
        play->setPosition({at.x, playAloneY, at.z});
    }
    // The label is written only when its button shows, so on a fresh save it keeps the text it
    // had.
    if (furthest > 0)
        setTextOf(ContinueLabel, lastLevelDone() ? std::string("Continue: Endless")
                                                 : "Continue: Level " + std::to_string(continueLevel()));
}

bool LevelList::lastLevelDone() const { return ContinuePoint::lastLevelDone(runtime(), store()); }

void LevelList::Show()
{
    playSoundOf(ButtonSFX);
    // Refreshed before the panel opens, so the buttons match the store even if it has changed
    // since start.
    showLevels();
    setActiveOf(Panel, true);
}

void LevelList::Hide()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Panel, false);
}

void LevelList::Endless()
{
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(ContinuePoint::kEndlessScene);
}

void LevelList::Continue()
{
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(ContinuePoint::sceneName(runtime(), store()));
}

void LevelList::Open(const std::string& sceneName)
{
    const int n = SavedProgress::levelNumberOf(sceneName);
    // The scene name comes from the caller, so the lock is checked again here and not left to the
    // button's interactable flag. A refused name makes no sound and loads nothing; only the
    // warning is logged.
    if (n == 0 || lookOf(n) == Look::Locked) {
        log().warning("level list: \"" + sceneName + "\" is not open yet");
        return;
    }
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(sceneName);
}

}  // namespace cs
