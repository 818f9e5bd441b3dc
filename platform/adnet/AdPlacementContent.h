#pragma once

#include <string>

namespace cs {

// What a ready placement holds. Only show-ad content (AdShowAdContent.h) can
// be shown as an ad.
class PlacementContent {
public:
    explicit PlacementContent(std::string placementId) : placementId_(std::move(placementId)) {}
    virtual ~PlacementContent() = default;

    const std::string& placementId() const { return placementId_; }

private:
    std::string placementId_;
};

}  // namespace cs
