#include "stacking/StackingClasses.h"

#include "platform/ClassRegistry.h"
#include "stacking/BoxScript.h"
#include "stacking/BoxSpawner.h"
#include "stacking/boxpos.h"

namespace cs {

void registerStackingClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<BoxScript>();
    r.add<BoxSpawner>();
    r.add<boxpos>();
}

void resetStackingRunWideValues() { BoxSpawner::instance.reset(); }

}  // namespace cs
