#include "level/LevelClasses.h"

#include "level/GameManager.h"
#include "level/PlayerData.h"
#include "platform/ClassRegistry.h"

namespace cs {

void registerLevelClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<GameManager>();
    r.add<PlayerData>();
}

void resetLevelRunWideValues() { GameManager::resetRunWideValues(); }

}  // namespace cs
