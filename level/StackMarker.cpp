/*
 * Passes an entering crate to the live level manager and, in the climbing variant, raises the
 * marker's own object once that has happened. With no manager registered, both functions return
 * false and the marker stays where it is.
 */
#include "level/StackMarker.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "platform/core/Runtime.h"

namespace cs {

namespace {
// Markers climb exactly one unit per counted crate, whatever the crate size.
constexpr float kClimbPerBox = 1.0f;
}  // namespace

bool countCrate(Component& marker, const GameObject& crate, const std::string& markerKind)
{
    GameManager* manager = GameManager::instan.get();
    if (manager == nullptr) {
        marker.runtime().log().warning(markerKind + " '" + marker.owner()->name() + "': crate '" + crate.name() +
                                       "' is not counted, no level manager is registered");
        return false;
    }
    manager->MoveCamera();
    return true;
}

bool countCrateAndClimb(Component& marker, const GameObject& crate, const std::string& markerKind)
{
    // Counting comes first, so a marker at y 4 moves to 5 when the crate is counted and stays at 4
    // when it is not.
    if (!countCrate(marker, crate, markerKind))
        return false;
    GameObject& self = *marker.owner();
    const Vec3 p = self.position();
    self.setPosition({p.x, p.y + kClimbPerBox, p.z});
    return true;
}

}  // namespace cs
