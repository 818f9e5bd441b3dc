/*
 * Ties a button's state and label to the readiness of one ad placement. awake() reads the game id;
 * start() finds the button and its label, shows the present state, adds the click handler and only
 * then listens to the client and initialises it. From there OnAdReady() turns the button on
 * through showReady(), and a click goes to ShowRewardedVideo().
 */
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
    if (const GameObject* label = owner()->child("Label"); label != nullptr && label->get<Text>() != nullptr) {
        label_ = Handle<Text>(label->get<Text>());
        // Must be read before the first showReady(), which may overwrite the label with
        // waitingText; the original wording would then be lost.
        readyText_ = label_->text;
    }
    if (myButton) {
        // Read before we start the client: ready now only if it was already running.
        showReady(ads != nullptr && ads->isReady(myPlacementId));
        // The handler holds a handle, not a bare pointer, so a click that arrives after this
        // object is gone finds null and does nothing.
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
        showReady(true);
}

void RewardedAdsButton::showReady(bool ready)
{
    // Dereferenced without a test: both callers check myButton first, and a new caller must too.
    myButton->interactable = ready;
    // With ads switched off nothing is on its way: the label is left as it is.
    const AdNetwork* network = AdNetwork::of(runtime());
    const bool coming = network != nullptr && network->adsOn();
    // Not ready with ads on gives waitingText; ready, or not ready with ads off or no network,
    // gives readyText_.
    setTextOf(label_, ready || !coming ? readyText_ : waitingText);
}

void RewardedAdsButton::OnAdError(const std::string& /*message*/) {}

void RewardedAdsButton::OnAdStarted(const std::string& /*placementId*/) {}

void RewardedAdsButton::OnAdFinished(const std::string& /*placementId*/, ShowResult showResult)
{
    // The placement is not compared, so a failure reported for another placement is logged here as
    // well.
    if (showResult == ShowResult::Failed)
        log().warning("The add did not finish due to an error.");
}

void RewardedAdsButton::describe(Describe<RewardedAdsButton>& d)
{
    d.name("RewardedAdsButton")
        .companion<Button>()
        .field("myPlacementId", &RewardedAdsButton::myPlacementId)
        .field("ButtonSFX", &RewardedAdsButton::ButtonSFX)
        .field("waitingText", &RewardedAdsButton::waitingText);
}

}  // namespace cs
