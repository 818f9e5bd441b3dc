/*
 * Reads the furthest level from the store, at least 1, and counts down to one whose scene the
 * runtime knows; level 1 is returned unchecked.
 */
#include "progress/ContinuePoint.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "progress/StoredKeys.h"

namespace cs::ContinuePoint {

std::string sceneName(const Runtime& runtime, SettingsStore& store)
{
    int n = std::max(1, store.getInt(StoredKeys::kFurthestLevel));
    while (n > 1 && !runtime.knowsScene(StoredKeys::levelSceneName(n)))
        --n;
    return StoredKeys::levelSceneName(n);
}

}  // namespace cs::ContinuePoint
