#pragma once

#include <string>

#include "platform/adnet/AdListener.h"

namespace cs {

// The ad client's listener face: start it, register listeners, ask whether a
// placement is ready and show it. Every outcome arrives later as notifications.
class AdListenerInterface {
public:
    virtual ~AdListenerInterface() = default;

    // Starts the client for this game; placements become ready later.
    // Starting it again with the same identifier changes nothing.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    // From now on the listener hears every notification, until it is destroyed.
    // Adding the same listener again changes nothing.
    virtual void addListener(AdListener& listener) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Shows the placement's ad without asking first whether it is ready; a
    // show that cannot happen ends as failed.
    virtual void show(const std::string& placementId) = 0;
};

}  // namespace cs
