/*
 * Fans two calls out to the per-area class groups, one making their classes known and one putting
 * their run-wide values back.
 */
#include "app/GameClasses.h"

#include "ads/AdsClasses.h"
#include "camera/CameraClasses.h"
#include "feedback/FeedbackClasses.h"
#include "level/LevelClasses.h"
#include "menu/MenuClasses.h"
#include "progress/ProgressClasses.h"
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
    registerMenuClasses();
    registerProgressClasses();
    registerFeedbackClasses();
}

void resetGameRunWideValues()
{
    // Menu, progress and feedback are registered above but have no reset call here.
    resetLevelRunWideValues();
    resetStackingRunWideValues();
    resetCameraRunWideValues();
    resetShopRunWideValues();
    resetAdsRunWideValues();
}

}  // namespace cs
