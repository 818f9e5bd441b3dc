#include "level/Vibration.h"

#include "level/SavedProgress.h"
#include "platform/base/HostPage.h"
#include "platform/store/SettingsStore.h"

namespace cs {

bool Vibration::on(const SettingsStore& store) { return store.getInt(SavedProgress::kVibrationOff) != 1; }

void Vibration::landed(const SettingsStore& store)
{
    if (on(store))
        HostPage::vibrate(kLandingMs);
}

void Vibration::perfect(const SettingsStore& store)
{
    // Replaces the landing's buzz, which started a moment before.
    if (on(store))
        HostPage::vibrate(kPerfectMs);
}

}  // namespace cs
