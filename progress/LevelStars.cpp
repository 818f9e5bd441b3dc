/*
 * Waits for the level to be completed, then works out the run's stars once and lights the pictures
 * one by one. The award has to come before any lighting, because update compares lit_ with the
 * earned_ that award sets. The record is stored at the award, not as the stars light, so leaving
 * the panel halfway still keeps it.
 */
#include "progress/LevelStars.h"

#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "level/SavedProgress.h"
#include "stacking/PerfectDrops.h"

namespace cs {

namespace {
constexpr int kStreakForThirdStar = 3;
const Color kDim{70, 74, 96, 200};
const Color kLit{255, 255, 255, 255};
}  // namespace

void LevelStars::describe(Describe<LevelStars>& d)
{
    d.name("LevelStars")
        .field("Star1", &LevelStars::Star1)
        .field("Star2", &LevelStars::Star2)
        .field("Star3", &LevelStars::Star3)
        .field("StarSound", &LevelStars::StarSound)
        .field("firstStarAfter", &LevelStars::firstStarAfter)
        .field("starInterval", &LevelStars::starInterval);
}

std::string LevelStars::validate() const
{
    // Each range is tested as "not inside", so a NaN, which fails every comparison, is refused
    // too.
    if (!(firstStarAfter >= 0.0f && firstStarAfter <= 10.0f) || !(starInterval >= 0.0f && starInterval <= 10.0f))
        return "fields 'firstStarAfter' and 'starInterval': expected seconds from 0 to 10";
    return "";
}

int LevelStars::starsFor(int lostCrates, int bestStreak)
{
    // A lost crate outweighs any streak: 1 lost with a streak of 5 gives 1 star, 0 lost with 2
    // gives 2, 0 lost with 3 gives 3.
    if (lostCrates > 0)
        return 1;
    return bestStreak >= kStreakForThirdStar ? 3 : 2;
}

int LevelStars::earnedNow(const Runtime& runtime)
{
    if (!GameManager::LevelCompleted || SavedProgress::levelNumberOf(runtime.activeSceneName()) == 0)
        return 0;
    const PerfectDrops* drops = PerfectDrops::instance.get();
    // Without a PerfectDrops to ask, completing the level still earns its one star.
    return drops != nullptr ? starsFor(drops->lost(), drops->bestStreak()) : 1;
}

void LevelStars::start()
{
    for (int star = 1; star <= SavedProgress::kMostStars; ++star)
        show(star, false);
}

void LevelStars::update()
{
    if (!GameManager::LevelCompleted)
        return;
    if (!awarded_)
        award();
    // In a scene without a number earned_ stays 0, so the update ends here and no star lights.
    if (lit_ >= earned_)
        return;
    untilNext_ -= deltaTime();
    if (untilNext_ > 0.0f)
        return;
    show(++lit_, true);
    playSoundOf(StarSound);
    // Set afresh rather than added to, so one update lights at most one star, even after a long
    // frame or with an interval of 0.
    untilNext_ = starInterval;
}

void LevelStars::award()
{
    awarded_ = true;
    earned_ = earnedNow(runtime());
    untilNext_ = firstStarAfter;
    const int level = SavedProgress::levelNumberOf(runtime().activeSceneName());
    // A level with no record reads 0, so its first star is stored; 2 stars after a stored 3 write
    // nothing.
    if (level > 0 && earned_ > store().getInt(SavedProgress::levelStarsKey(level)))
        store().setInt(SavedProgress::levelStarsKey(level), earned_);
}

void LevelStars::show(int star, bool lit)
{
    const Handle<GameObject>* stars[] = {&Star1, &Star2, &Star3};
    GameObject* picture = stars[star - 1]->get();
    if (picture == nullptr)
        return;
    if (auto* image = picture->get<Image>())
        image->color = lit ? kLit : kDim;
}

}  // namespace cs
