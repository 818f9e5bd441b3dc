#include "camera/CameraClasses.h"

#include "camera/AltitudeMarks.h"
#include "camera/CameraCaller.h"
#include "camera/CameraFollow.h"
#include "camera/CrashPullBack.h"
#include "camera/Cloud.h"
#include "camera/KeepOutOfHud.h"
#include "camera/SkyByHeight.h"
#include "platform/core/ClassRegistry.h"

namespace cs {

void registerCameraClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<CameraFollow>();
    r.add<CameraCaller>();
    r.add<Cloud>();
    r.add<SkyByHeight>();
    r.add<AltitudeMarks>();
    r.add<KeepOutOfHud>();
    r.add<CrashPullBack>();
}

// The zoom switch these classes set belongs to the level manager, which resets it.
void resetCameraRunWideValues() {}

}  // namespace cs
