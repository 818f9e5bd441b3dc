#pragma once

#include <string>

#include "platform/adnet/AdListener.h"
#include "platform/core/Behaviour.h"
#include "feedback/Notice.h"
#include "platform/core/Components.h"

namespace cs {

// Says on the screen what the log says when a rewarded video fails, so the
// player knows the coins are not coming.
class AdFailNotice : public Described<AdFailNotice, Behaviour>, public AdListener {
public:
    Handle<Notice> notice;
    std::string placementId = "rewardedVideo";
    std::string message = "The video could not be shown";

    void start() override;

    void OnAdReady(const std::string& /*placementId*/) override {}
    void OnAdError(const std::string& /*message*/) override {}
    void OnAdStarted(const std::string& /*placementId*/) override {}
    void OnAdFinished(const std::string& finishedPlacement, ShowResult showResult) override;

    static void describe(Describe<AdFailNotice>& d)
    {
        d.name("AdFailNotice")
            .field("notice", &AdFailNotice::notice)
            .field("placementId", &AdFailNotice::placementId)
            .field("message", &AdFailNotice::message);
    }
};

}  // namespace cs
