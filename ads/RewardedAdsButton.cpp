#include "ads/RewardedAdsButton.h"

#include "platform/adnet/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "platform/core/Runtime.h"

namespace cs {

void RewardedAdsButton::awake()
{
    if (const AdNetwork* ads = AdNetwork::of(runtime()))
        gameId = ads->gameId();
}

void RewardedAdsButton::start()
{
    AdListenerInterface* ads = AdNetwork::of(runtime());
    myButton = Handle<Button>(owner()->get<Button>());
    if (myButton) {
        // Read before we start the client: ready now only if it was already running.
        myButton->interactable = ads != nullptr && ads->isReady(myPlacementId);
        myButton->addClickHandler([self = Handle<RewardedAdsButton>(this)] {
            if (RewardedAdsButton* b = self.get()) {
                playSoundOf(b->ButtonSFX);
                b->ShowRewardedVideo();
            }
        });
    }
    if (ads == nullptr)
        return;
    ads->addListener(*this);
    ads->initialise(gameId, false);
}

void RewardedAdsButton::ShowRewardedVideo()
{
    if (AdListenerInterface* ads = AdNetwork::of(runtime()))
        ads->show(myPlacementId);
}

void RewardedAdsButton::OnAdReady(const std::string& placementId)
{
    if (placementId == myPlacementId && myButton)
        myButton->interactable = true;
}

void RewardedAdsButton::OnAdError(const std::string& /*message*/) {}

void RewardedAdsButton::OnAdStarted(const std::string& /*placementId*/) {}

void RewardedAdsButton::OnAdFinished(const std::string& /*placementId*/, ShowResult showResult)
{
    if (showResult == ShowResult::Failed)
        log().warning("The add did not finish due to an error.");
}

void RewardedAdsButton::describe(Describe<RewardedAdsButton>& d)
{
    d.name("RewardedAdsButton")
        .companion<Button>()
        .field("myPlacementId", &RewardedAdsButton::myPlacementId)
        .field("ButtonSFX", &RewardedAdsButton::ButtonSFX);
}

}  // namespace cs
