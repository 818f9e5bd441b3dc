#include "camera/CameraCaller.h"

#include "level/GameManager.h"

namespace cs {

// Every creation hook of a level, the manager's clearing of the switch among
// them, runs before any start hook, so setting it here wins whatever the
// order of the level's objects.
void CameraCaller::start() { GameManager::countbool = true; }

}  // namespace cs
