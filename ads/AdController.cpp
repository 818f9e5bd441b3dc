/*
 * Keeps one start-up object registered in a static handle and lets it drive the ad client. awake()
 * settles which object holds the handle and reads the game id; start() hands that id to the
 * client, then tries the video before the banner. The handle outlasts a single scene, until
 * resetRunWideValues() clears it.
 */
#include "ads/AdController.h"

#include "platform/adnet/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

Handle<AdController> AdController::instance;

AdController* AdController::registered()
{
    AdController* c = instance.get();
    // An owner already marked destroyed counts as gone even while the handle still resolves, so a
    // successor can register.
    return c != nullptr && !c->owner()->isDestroyed() ? c : nullptr;
}

void AdController::resetRunWideValues() { instance.reset(); }

void AdController::awake()
{
    if (AdController* first = registered(); first != nullptr && first != this) {
        destroy(*owner());
        return;
    }
    instance = Handle<AdController>(this);
    if (const AdNetwork* ads = AdNetwork::of(runtime()))
        store_id = ads->gameId();
}

void AdController::start()
{
    AdNetwork* network = AdNetwork::of(runtime());
    if (network == nullptr)
        return;
    AdContentInterface& ads = *network;
    ads.initialise(store_id, false);
    // Asked once, right after starting: what is not ready now is not shown by us.
    showIfReady(ads, video_ad);
    showIfReady(ads, banner_ad);
}

void AdController::showIfReady(AdContentInterface& ads, const std::string& placementId)
{
    if (!ads.isReady(placementId))
        return;
    std::shared_ptr<PlacementContent> content = ads.getPlacementContent(placementId);
    // The cast gives null both for missing content and for a kind that cannot be shown; either way
    // nothing happens.
    if (auto* showable = dynamic_cast<ShowAdPlacementContent*>(content.get()))
        showable->show();
}

void AdController::describe(Describe<AdController>& d) { d.name("AdController"); }

}  // namespace cs
