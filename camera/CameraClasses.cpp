#include "camera/CameraClasses.h"

#include "camera/CameraFollow.h"
#include "platform/ClassRegistry.h"

namespace cs {

void registerCameraClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<CameraFollow>();
}

void resetCameraRunWideValues()
{
}

}  // namespace cs
