#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/adnet/AdListener.h"

namespace cs {

// What a placement serves: a skippable video, a strip at the bottom of the
// screen, or a video that pays a reward when watched to the end.
enum class AdKind { Video, Banner, Rewarded };

struct AdPlacementConfig {
    std::string id;
    AdKind kind = AdKind::Video;
    double readyAfter = 0.0;  // seconds of game time after the network is started
    ShowResult outcome = ShowResult::Finished;
    double seconds = 0.0;  // length of a video; 0 for a banner
};

// The ad network's settings (data/ads.json): this game's identifier and its placements.
struct AdConfig {
    std::string gameId;
    std::vector<AdPlacementConfig> placements;
};

// The identifier the ad network knows this game by: exactly seven decimal digits.
inline bool isGameIdentifier(const std::string& id)
{
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace cs
