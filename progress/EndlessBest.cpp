#include "progress/EndlessBest.h"

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/store/SettingsStore.h"

namespace cs {

void EndlessBest::describe(Describe<EndlessBest>& d)
{
    d.name("EndlessBest")
        .field("HudBest", &EndlessBest::HudBest)
        .field("PanelBest", &EndlessBest::PanelBest)
        .field("NewBestHud", &EndlessBest::NewBestHud)
        .field("NewBestPanel", &EndlessBest::NewBestPanel)
        .field("newBestShownFor", &EndlessBest::newBestShownFor);
}

void EndlessBest::start()
{
    best_ = std::max(0, store().getInt(SavedProgress::kEndlessBest));
    bestBefore_ = best_;
    setActiveOf(NewBestHud, false);
    setActiveOf(NewBestPanel, false);
    showBest();
}

void EndlessBest::update()
{
    const GameManager* manager = GameManager::instan.get();
    if (manager != nullptr && manager->surv > best_) {
        best_ = manager->surv;
        store().setInt(SavedProgress::kEndlessBest, best_);
        showBest();
        // A first run has nothing to beat; from then on every run that
        // passes the old best says so, once, as it happens.
        if (!beaten_ && bestBefore_ > 0) {
            setActiveOf(NewBestHud, true);
            hudShownLeft_ = newBestShownFor;
        }
        beaten_ = true;
    }
    if (hudShownLeft_ > 0.0f) {
        hudShownLeft_ -= deltaTime();
        if (hudShownLeft_ <= 0.0f)
            setActiveOf(NewBestHud, false);
    }
    setActiveOf(NewBestPanel, beaten_ && bestBefore_ > 0);
}

void EndlessBest::showBest()
{
    setTextOf(HudBest, "Best " + std::to_string(best_));
    setTextOf(PanelBest, "Best: " + std::to_string(best_));
}

}  // namespace cs
