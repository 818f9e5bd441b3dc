#include "level/ContinuePoint.h"

#include <algorithm>

#include "level/SavedProgress.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs::ContinuePoint {

int lastLevel(const Runtime& runtime)
{
    int n = 1;
    while (runtime.knowsScene(SavedProgress::levelSceneName(n + 1)))
        ++n;
    return n;
}

bool lastLevelDone(const Runtime& runtime, SettingsStore& store)
{
    return store.getInt(SavedProgress::levelDoneKey(lastLevel(runtime))) == 1 && runtime.knowsScene(kEndlessScene);
}

std::string sceneName(const Runtime& runtime, SettingsStore& store)
{
    if (lastLevelDone(runtime, store))
        return kEndlessScene;
    int n = std::max(1, store.getInt(SavedProgress::kFurthestLevel));
    while (n > 1 && !runtime.knowsScene(SavedProgress::levelSceneName(n)))
        --n;
    return SavedProgress::levelSceneName(n);
}

}  // namespace cs::ContinuePoint
