/*
 * Adds the menu's behaviour types to the shared ClassRegistry instance.
 */
#include "menu/MenuClasses.h"

#include "menu/DailyEntry.h"
#include "menu/WatchEntry.h"
#include "menu/PauseMenu.h"
#include "menu/KeyButton.h"
#include "menu/QuitPrompt.h"
#include "menu/SaveCodePanel.h"
#include "menu/SettingsPanel.h"
#include "menu/LevelList.h"
#include "platform/core/ClassRegistry.h"

namespace cs {

void registerMenuClasses()
{
    ClassRegistry& r = ClassRegistry::instance();
    // A new menu behaviour needs its include above and its own add line here before level data can
    // name it.
    r.add<PauseMenu>();
    r.add<KeyButton>();
    r.add<QuitPrompt>();
    r.add<SettingsPanel>();
    r.add<SaveCodePanel>();
    r.add<LevelList>();
    r.add<DailyEntry>();
    r.add<WatchEntry>();
}

}  // namespace cs
