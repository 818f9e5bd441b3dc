/*
 * Enters the feedback behaviours in the shared class registry, held by reference so that the
 * entries land in the registry itself. A new behaviour needs both its include and its add line
 * here.
 */
#include "feedback/FeedbackClasses.h"

#include "feedback/FadeAway.h"
#include "feedback/ScorePopup.h"
#include "feedback/LandingDust.h"
#include "feedback/CameraNudge.h"
#include "feedback/RewardFlyIn.h"
#include "feedback/Notice.h"
#include "feedback/ShopFeedback.h"
#include "feedback/AdFailNotice.h"
#include "feedback/TapHint.h"
#include "platform/core/ClassRegistry.h"

namespace cs {

void registerFeedbackClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    r.add<FadeAway>();
    r.add<ScorePopup>();
    r.add<LandingDust>();
    r.add<CameraNudge>();
    r.add<RewardFlyIn>();
    r.add<Notice>();
    r.add<ShopFeedback>();
    r.add<AdFailNotice>();
    r.add<TapHint>();
}

}  // namespace cs
