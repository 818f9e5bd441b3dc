#include "feedback/TapHint.h"

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/core/Input.h"
#include "platform/store/SettingsStore.h"

namespace cs {

void TapHint::start()
{
    waiting_ = store().getInt(SavedProgress::kFirstDropDone) != 1;
    setActiveOf(Hint, waiting_);
}

void TapHint::update()
{
    // The same tap that drops the crate: not on a button, not while paused,
    // while the run is on.
    if (!waiting_ || !input().pointerWentDown() || !GameManager::runIsOn())
        return;
    waiting_ = false;
    setActiveOf(Hint, false);
    store().setInt(SavedProgress::kFirstDropDone, 1);
}

}  // namespace cs
