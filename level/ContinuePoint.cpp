/*
 * Chooses the next scene from the saved progress and the level scenes the runtime knows.
 */
#include "level/ContinuePoint.h"

#include <algorithm>

#include "level/SavedProgress.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs::ContinuePoint {

int lastLevel(const Runtime& runtime)
{
    // Level 1 is assumed without a check, so the result is at least 1 and the clamp in
    // continueLevel has valid bounds.
    int n = 1;
    while (runtime.knowsScene(SavedProgress::levelSceneName(n + 1)))
        ++n;
    return n;
}

bool lastLevelDone(const Runtime& runtime, SettingsStore& store)
{
    return store.getInt(SavedProgress::levelDoneKey(lastLevel(runtime))) == 1 && runtime.knowsScene(kEndlessScene);
}

int continueLevel(const Runtime& runtime, SettingsStore& store)
{
    // With 10 levels, a stored 0 gives 1 and a stored 12 gives 10.
    return std::clamp(store.getInt(SavedProgress::kFurthestLevel), 1, lastLevel(runtime));
}

std::string sceneName(const Runtime& runtime, SettingsStore& store)
{
    if (lastLevelDone(runtime, store))
        return kEndlessScene;
    return SavedProgress::levelSceneName(continueLevel(runtime, store));
}

}  // namespace cs::ContinuePoint
