#include "app/GameClasses.h"

#include "ads/AdsClasses.h"
#include "camera/CameraClasses.h"
#include "level/LevelClasses.h"
#include "shop/ShopClasses.h"
#include "stacking/StackingClasses.h"

namespace cs {

void registerGameClasses()
{
    registerLevelClasses();
    registerStackingClasses();
    registerCameraClasses();
    registerShopClasses();
    registerAdsClasses();
}

void resetGameRunWideValues()
{
    resetLevelRunWideValues();
    resetStackingRunWideValues();
    resetCameraRunWideValues();
    resetShopRunWideValues();
    resetAdsRunWideValues();
}

}  // namespace cs
