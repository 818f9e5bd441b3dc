#include "ads/AdsClasses.h"

#include "platform/ClassRegistry.h"

namespace cs {

void registerAdsClasses()
{
}

void resetAdsRunWideValues()
{
}

}  // namespace cs
