#include "app/GameClasses.h"

#include "camera/CameraFollow.h"
#include "level/GameManager.h"
#include "level/PlayerData.h"
#include "platform/ClassRegistry.h"
#include "stacking/BoxScript.h"
#include "stacking/BoxSpawner.h"
#include "stacking/boxpos.h"

namespace cs {

void registerGameClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<GameManager>();
    r.add<PlayerData>();
    r.add<BoxScript>();
    r.add<BoxSpawner>();
    r.add<boxpos>();
    r.add<CameraFollow>();
}

void resetGameRunWideValues()
{
    GameManager::resetRunWideValues();
    BoxSpawner::instance.reset();
}

}  // namespace cs
