/*
 * Adds the three ad behaviours to the class registry, and passes the run-wide reset on to
 * AdController's static handle.
 */
#include "ads/AdsClasses.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/RewardedAdsButton.h"
#include "platform/core/ClassRegistry.h"

namespace cs {

void registerAdsClasses()
{
    ClassRegistry::instance().add<AdController>();
    ClassRegistry::instance().add<AdManager>();
    ClassRegistry::instance().add<RewardedAdsButton>();
}

void resetAdsRunWideValues() { AdController::resetRunWideValues(); }

}  // namespace cs
