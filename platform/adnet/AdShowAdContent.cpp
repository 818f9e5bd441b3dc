/*
 * Passes each show on to the network given at construction, held by reference, so that network
 * must outlive the content.
 */
#include "platform/adnet/AdShowAdContent.h"

#include "platform/adnet/AdNetwork.h"

namespace cs {

ShowAdPlacementContent::ShowAdPlacementContent(std::string placementId, AdNetwork& network)
    : PlacementContent(std::move(placementId)), network_(network)
{
}

void ShowAdPlacementContent::show(std::optional<ShowAdCallbacks> callbacks)
{
    network_.showContent(placementId(), std::move(callbacks));
}

}  // namespace cs
