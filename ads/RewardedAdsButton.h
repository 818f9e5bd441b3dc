#pragma once

#include <string>

#include "platform/adnet/AdListener.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// A button that shows the rewarded video. It can be pressed once its
// placement has been reported ready, and stays so; until then its label
// (the child "Label") says `waitingText`, so a greyed button says why, and
// then it reads as the level data wrote it ("+50 coins"). It grants nothing
// itself (an AdManager in the scene does); it warns when an ad fails.
class RewardedAdsButton : public Described<RewardedAdsButton, Behaviour>, public AdListener {
public:
    std::string myPlacementId = "rewardedVideo";
    Handle<GameObject> ButtonSFX;  // the click, as every other button of the screen gives
    std::string waitingText = "Loading\u2026";

    void awake() override;
    void start() override;

    // What a click of the button does (added to its click handlers before the
    // first frame, so level data must not bind it as well).
    void ShowRewardedVideo();

    void OnAdReady(const std::string& placementId) override;
    void OnAdError(const std::string& message) override;
    void OnAdStarted(const std::string& placementId) override;
    void OnAdFinished(const std::string& placementId, ShowResult showResult) override;

    static void describe(Describe<RewardedAdsButton>& d);

private:
    void showReady(bool ready);

    std::string gameId;
    Handle<Button> myButton;
    Handle<Text> label_;
    std::string readyText_;  // the label as the level data wrote it
};

}  // namespace cs
