/*
 * Enters eight behaviour classes in the one shared ClassRegistry, so that level data can name
 * them, and passes the run-wide reset on to GameManager, which puts its own static values back.
 */
#include "level/LevelClasses.h"

#include "level/Checkpoint.h"
#include "level/DailyTower.h"
#include "level/GameManager.h"
#include "level/MenuButton.h"
#include "level/PanelLayout.h"
#include "level/PlayerData.h"
#include "level/Survival.h"
#include "level/UiHolder.h"
#include "platform/core/ClassRegistry.h"

namespace cs {

void registerLevelClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<GameManager>();
    r.add<DailyTower>();
    r.add<PlayerData>();
    r.add<Checkpoint>();
    r.add<Survival>();
    r.add<UiHolder>();
    r.add<PanelLayout>();
    r.add<MenuButton>();
}

void resetLevelRunWideValues() { GameManager::resetRunWideValues(); }

}  // namespace cs
