#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/adnet/AdListener.h"
#include "platform/adnet/AdPlacementContent.h"

namespace cs {

class AdNetwork;

// Who hears about an ad shown through its content: only these, never the
// listeners. Both arrive on the game thread between frames.
struct ShowAdCallbacks {
    std::function<void(const std::string& placementId)> started;
    std::function<void(const std::string& placementId, ShowResult result)> finished;
};

// Content that can be shown as an ad.
class ShowAdPlacementContent : public PlacementContent {
public:
    ShowAdPlacementContent(std::string placementId, AdNetwork& network);

    void show(std::optional<ShowAdCallbacks> callbacks = std::nullopt);

private:
    AdNetwork& network_;
};

}  // namespace cs
