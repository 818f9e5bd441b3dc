#include "progress/LevelProgress.h"

#include "level/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "progress/StoredKeys.h"

namespace cs {

void LevelProgress::start() { reach(StoredKeys::levelNumberOf(runtime().activeSceneName())); }

void LevelProgress::update()
{
    if (GameManager::LevelCompleted && !completionRecorded_)
        recordCompletion();
}

void LevelProgress::recordCompletion()
{
    completionRecorded_ = true;
    const int here = StoredKeys::levelNumberOf(runtime().activeSceneName());
    if (here > 0 && store().getInt(StoredKeys::levelDoneKey(here)) != 1)
        store().setInt(StoredKeys::levelDoneKey(here), 1);
    // The level the panel's Next leads to counts as reached already, so a
    // player who goes back to the menu from the panel continues there.
    if (const GameManager* manager = GameManager::instan.get())
        reach(StoredKeys::levelNumberOf(manager->LevelName));
}

void LevelProgress::reach(int levelNumber)
{
    if (levelNumber > store().getInt(StoredKeys::kFurthestLevel))
        store().setInt(StoredKeys::kFurthestLevel, levelNumber);
}

}  // namespace cs
