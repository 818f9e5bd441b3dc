/*
 * Turns the outcome of an ad into coins. start() puts this object on the client's listener list;
 * ShowAd() only asks for an ad, and the result comes back later through OnAdFinished(), where a
 * finished ad alone pays. Without an ad network both start() and ShowAd() do nothing.
 */
#include "ads/AdManager.h"

#include "level/GameManager.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/base/Log.h"
#include "platform/core/Runtime.h"
#include "shop/Shop.h"

namespace cs {

void AdManager::start()
{
    AdNetwork* network = AdNetwork::of(runtime());
    if (network == nullptr)
        return;
    AdListenerInterface& ads = *network;
    // Listening comes before initialise(), so a callback made while the client starts up already
    // reaches this object.
    ads.addListener(*this);
    ads.initialise(network->gameId(), false);
}

void AdManager::ShowAd(const std::string& p)
{
    if (AdListenerInterface* ads = AdNetwork::of(runtime()))
        ads->show(p);
}

void AdManager::OnAdReady(const std::string& /*placementId*/) {}

void AdManager::OnAdError(const std::string& /*message*/) {}

void AdManager::OnAdStarted(const std::string& /*placementId*/) {}

void AdManager::OnAdFinished(const std::string& /*placementId*/, ShowResult showResult)
{
    switch (showResult) {
    case ShowResult::Failed:
        log().debug("Failed");
        break;
    case ShowResult::Finished:
        // Stored before the line is written; the shop's copy follows the new balance.
        Shop::Totalc = GameManager::rewarded(store());
        log().debug("Working");
        break;
    // A skipped ad pays nothing and logs nothing.
    case ShowResult::Skipped:
        break;
    }
}

void AdManager::describe(Describe<AdManager>& d) { d.name("AdManager").operation("ShowAd", &AdManager::ShowAd); }

}  // namespace cs
