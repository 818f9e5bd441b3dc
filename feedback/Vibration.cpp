/*
 * Checks the stored switch at each landing and each perfect, so a changed setting takes effect
 * from the next one.
 */
#include "feedback/Vibration.h"

#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "progress/StoredKeys.h"
#include "stacking/PerfectDrops.h"

namespace cs {

bool Vibration::on(const SettingsStore& store) { return store.getInt(StoredKeys::kVibrationOff) != 1; }

void Vibration::landed(const SettingsStore& store)
{
    if (on(store))
        HostPage::vibrate(kLandingMs);
}

// The listener keeps a plain pointer to the runtime, which must outlive any call to it.
void Vibration::buzzOnPerfects(Runtime& runtime)
{
    // A perfect's buzz replaces the landing's, which started a moment before.
    PerfectDrops::setPerfectListener([rt = &runtime](int) {
        if (on(rt->store()))
            HostPage::vibrate(kPerfectMs);
    });
}

}  // namespace cs
