#pragma once

#include <string>

namespace cs {

class Component;
class GameObject;

// What the climbing markers share: a crate that enters a marker is counted by
// the live level manager, and the marker climbs one unit. Returns false, with
// a log line naming the marker, when there is no manager to count it.
bool countCrateAndClimb(Component& marker, const GameObject& crate, const std::string& markerKind);
// The counting half of it alone.
bool countCrate(Component& marker, const GameObject& crate, const std::string& markerKind);

}  // namespace cs
