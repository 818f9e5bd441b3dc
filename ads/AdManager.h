#pragma once

#include <string>

#include "platform/adnet/AdListener.h"
#include "platform/core/Behaviour.h"

namespace cs {

// Pays the rewarded-video reward. It listens to the ad client from its first
// frame on; every ad that ends finished, whichever placement, grants the 50
// coins through the level manager. ShowAd is for buttons: its argument names
// the placement.
class AdManager : public Described<AdManager, Behaviour>, public AdListener {
public:
    void start() override;

    void ShowAd(const std::string& p);

    void OnAdReady(const std::string& placementId) override;
    void OnAdError(const std::string& message) override;
    void OnAdStarted(const std::string& placementId) override;
    void OnAdFinished(const std::string& placementId, ShowResult showResult) override;

    static void describe(Describe<AdManager>& d);
};

}  // namespace cs
