#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace cs {

class AdContentInterface;

// The start-up ads: one per scene that wants them. Before its first frame it
// starts the ad client and shows the video and the banner, each only if it is
// ready at that moment. A second one in the same scene removes its object.
class AdController : public Described<AdController, Behaviour> {
public:
    void awake() override;
    void start() override;

    // The registered start-up object, or null once its object is gone.
    static AdController* registered();
    static void resetRunWideValues();

    static void describe(Describe<AdController>& d);

private:
    static void showIfReady(AdContentInterface& ads, const std::string& placementId);

    static Handle<AdController> instance;
    std::string store_id;
    std::string video_ad = "video";
    std::string banner_ad = "quibo";
};

}  // namespace cs
