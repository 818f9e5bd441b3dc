#include "progress/LevelProgress.h"

#include <string>
#include <utility>
#include <vector>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs {

void LevelProgress::start()
{
    // Starting a level reaches it only where the way there was won: Level 1,
    // or a level whose predecessor is done. A lost level's panel still offers
    // Next, but a level played that way is not one the player has passed.
    const int here = SavedProgress::levelNumberOf(runtime().activeSceneName());
    if (here == 1 || (here > 1 && store().getInt(SavedProgress::levelDoneKey(here - 1)) == 1))
        reach(here);
}

void LevelProgress::update()
{
    if (GameManager::LevelCompleted && !completionRecorded_)
        recordCompletion();
}

void LevelProgress::recordCompletion()
{
    completionRecorded_ = true;
    std::vector<std::pair<std::string, int>> records;
    const int here = SavedProgress::levelNumberOf(runtime().activeSceneName());
    if (here > 0 && store().getInt(SavedProgress::levelDoneKey(here)) != 1)
        records.emplace_back(SavedProgress::levelDoneKey(here), 1);
    // The level the panel's Next leads to counts as reached already, so a
    // player who goes back to the menu from the panel continues there.
    const GameManager* manager = GameManager::instan.get();
    const int next = manager ? SavedProgress::levelNumberOf(manager->LevelName) : 0;
    if (next > store().getInt(SavedProgress::kFurthestLevel))
        records.emplace_back(SavedProgress::kFurthestLevel, next);
    // Both or neither: a level done without its successor reached would
    // leave Continue pointing at the level just finished.
    if (!records.empty())
        store().setInts(records);
}

void LevelProgress::reach(int levelNumber)
{
    if (levelNumber > store().getInt(SavedProgress::kFurthestLevel))
        store().setInt(SavedProgress::kFurthestLevel, levelNumber);
}

}  // namespace cs
