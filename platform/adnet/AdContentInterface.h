#pragma once

#include <memory>
#include <string>

#include "platform/adnet/AdPlacementContent.h"

namespace cs {

// The ad client's placement-content face: start it, ask whether a placement
// is ready and take its content, which the caller shows if it is show-ad
// content (see AdShowAdContent.h).
class AdContentInterface {
public:
    virtual ~AdContentInterface() = default;

    // Starts the client for this game; placements become ready later.
    // Starting it again with the same identifier changes nothing.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // The placement's content while it is ready, otherwise none (null).
    virtual std::shared_ptr<PlacementContent> getPlacementContent(const std::string& placementId) = 0;
};

}  // namespace cs
