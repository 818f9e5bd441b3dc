/*
 * Adds the progress behaviours to the one shared ClassRegistry, each by its type; a new behaviour
 * needs its own line here for this function to register it.
 */
#include "progress/ProgressClasses.h"

#include "progress/LevelProgress.h"
#include "progress/BestGhost.h"
#include "progress/EndlessBest.h"
#include "progress/FallReplay.h"
#include "progress/LevelStars.h"
#include "progress/ShareRun.h"
#include "platform/core/ClassRegistry.h"

namespace cs {

void registerProgressClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<LevelProgress>();
    r.add<EndlessBest>();
    r.add<BestGhost>();
    r.add<LevelStars>();
    r.add<ShareRun>();
    r.add<FallReplay>();
}

}  // namespace cs
