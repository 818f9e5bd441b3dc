/*
 * Adds the stacking behaviours to the shared class registry, and separately empties the static
 * handles and the crate list that outlast a single level.
 */
#include "stacking/StackingClasses.h"

#include "platform/core/ClassRegistry.h"
#include "stacking/BoxDie.h"
#include "stacking/BoxLandedAudio.h"
#include "stacking/BoxScript.h"
#include "stacking/BoxSpawner.h"
#include "stacking/CrateStack.h"
#include "stacking/GameplayController.h"
#include "stacking/GemPickup.h"
#include "stacking/PerfectDrops.h"
#include "stacking/RampStage.h"
#include "stacking/SwingRamp.h"
#include "stacking/Player.h"
#include "stacking/SpawnAboveStack.h"
#include "stacking/boxpos.h"
#include "stacking/rgb.h"

namespace cs {

void registerStackingClasses()
{
    // A new behaviour class needs its own line here before level data can name it.
    ClassRegistry& r = ClassRegistry::instance();
    r.add<BoxScript>();
    r.add<BoxSpawner>();
    r.add<boxpos>();
    r.add<BoxDie>();
    r.add<BoxLandedAudio>();
    r.add<GemPickup>();
    r.add<Player>();
    r.add<rgb>();
    r.add<GameplayController>();
    r.add<SpawnAboveStack>();
    r.add<PerfectDrops>();
    r.add<RampStage>();
    r.add<SwingRamp>();
}

void resetStackingRunWideValues()
{
    // GameplayController and PerfectDrops register in awake only while their handle is empty, so
    // one still live would keep its successor out.
    BoxSpawner::instance.reset();
    CrateStack::live().clear();
    GameplayController::instance.reset();
    PerfectDrops::instance.reset();
}

}  // namespace cs
