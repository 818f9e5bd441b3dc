#pragma once

#include <memory>
#include <string>

#include "platform/adnet/AdConfig.h"

namespace cs {

class AdNetwork;
class Runtime;

// Reads the ad network's settings (JSON):
//   {"gameId": "3876543",
//    "placements": {"rewardedVideo": {"kind": "rewarded", "readyAfter": 3,
//                                     "outcome": "finished", "seconds": 6}, ...}}
// kind is "video", "banner" or "rewarded"; outcome "finished", "skipped" or
// "failed" (a banner is "finished", i.e. shown, or "failed"); seconds is the
// length of a video and not given for a banner.
//
// Returns "" or one message naming the file and what is wrong; the output is
// only touched on success.
class AdConfigLoader {
public:
    static std::string load(const std::string& path, AdConfig& out);
    static std::string loadText(const std::string& text, const std::string& fileLabel, AdConfig& out);
    // The runtime's ad network from the config file; a bad file is one
    // warning line and a network with ads off.
    static std::unique_ptr<AdNetwork> openNetwork(Runtime& runtime, const std::string& path);
};

}  // namespace cs
