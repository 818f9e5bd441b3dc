/*
 * Compares the running crate count and perfect streak with the stored records and shows both.
 * start() has to load the records before update() can compare; after that a record is written in
 * the frame it is passed, so nothing is left to save when the run ends.
 */
#include "progress/EndlessBest.h"

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/store/SettingsStore.h"
#include "level/DailyTower.h"
#include "stacking/PerfectDrops.h"

namespace cs {

void EndlessBest::describe(Describe<EndlessBest>& d)
{
    d.name("EndlessBest")
        .field("HudBest", &EndlessBest::HudBest)
        .field("PanelBest", &EndlessBest::PanelBest)
        .field("PanelRun", &EndlessBest::PanelRun)
        .field("NewBestHud", &EndlessBest::NewBestHud)
        .field("NewBestPanel", &EndlessBest::NewBestPanel)
        .field("newBestShownFor", &EndlessBest::newBestShownFor)
        .field("perDay", &EndlessBest::perDay)
        .field("label", &EndlessBest::label);
}

void EndlessBest::start()
{
    best_ = std::max(0, store().getInt(key()));
    // Stays fixed while best_ climbs with the run: with 12 stored, a count of 13 is saved and
    // shows the HUD notice, and 14 is only saved.
    bestBefore_ = best_;
    bestStreak_ = std::max(0, store().getInt(SavedProgress::kEndlessBestStreak));
    setActiveOf(NewBestHud, false);
    setActiveOf(NewBestPanel, false);
    showBest();
}

void EndlessBest::update()
{
    const GameManager* manager = GameManager::instan.get();
    if (manager != nullptr && manager->surv > best_) {
        best_ = manager->surv;
        store().setInt(key(), best_);
        showBest();
        // A first run has nothing to beat; from then on every run that
        // passes the old best says so, once, as it happens.
        if (!beaten_ && bestBefore_ > 0) {
            setActiveOf(NewBestHud, true);
            hudShownLeft_ = newBestShownFor;
        }
        // Set on a first run too; the checks on bestBefore_ keep both notices off then.
        beaten_ = true;
    }
    if (hudShownLeft_ > 0.0f) {
        hudShownLeft_ -= deltaTime();
        if (hudShownLeft_ <= 0.0f)
            setActiveOf(NewBestHud, false);
    }
    setActiveOf(NewBestPanel, beaten_ && bestBefore_ > 0);
    followStreak();
}

void EndlessBest::followStreak()
{
    const PerfectDrops* drops = PerfectDrops::instance.get();
    const int streak = drops != nullptr ? drops->bestStreak() : 0;
    if (streak > bestStreak_) {
        bestStreak_ = streak;
        // The key does not depend on perDay, so streaks in the daily tower count towards the same
        // record.
        store().setInt(SavedProgress::kEndlessBestStreak, bestStreak_);
    }
    const GameManager* manager = GameManager::instan.get();
    setTextOf(PanelRun, "Height " + std::to_string(manager != nullptr ? manager->surv : 0) + "   Streak " +
                            std::to_string(streak));
}

void EndlessBest::showBest()
{
    setTextOf(HudBest, label + " " + std::to_string(best_));
    setTextOf(PanelBest, label + ": " + std::to_string(best_));
}

std::string EndlessBest::key() const
{
    return perDay ? DailyTower::bestKeyOf(DailyTower::day) : SavedProgress::kEndlessBest;
}

}  // namespace cs
