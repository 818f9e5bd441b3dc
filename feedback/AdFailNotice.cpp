/*
 * Registers as an ad listener when the level starts, if there is an ad network, and shows its
 * message only for a failed result of its own placement.
 */
#include "feedback/AdFailNotice.h"

#include "feedback/Notice.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/core/Runtime.h"

namespace cs {

void AdFailNotice::start()
{
    if (AdListenerInterface* ads = AdNetwork::of(runtime()))
        ads->addListener(*this);
}

void AdFailNotice::OnAdFinished(const std::string& finishedPlacement, ShowResult showResult)
{
    if (showResult != ShowResult::Failed || finishedPlacement != placementId)
        return;
    if (Notice* n = notice.get())
        n->show(message);
}

}  // namespace cs
