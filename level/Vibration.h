#pragma once

namespace cs {

class SettingsStore;

// A phone's buzz under the finger: a short one as a dropped crate lands, a
// longer one on a perfect drop. Behind the player's setting (on unless they
// switch it off, SavedProgress::kVibrationOff); nothing where the device has no
// motor (HostPage::canVibrate).
class Vibration {
public:
    static constexpr int kLandingMs = 15;
    static constexpr int kPerfectMs = 60;

    static bool on(const SettingsStore& store);
    static void landed(const SettingsStore& store);
    // A perfect drop (the perfect judge's listener calls it).
    static void perfect(const SettingsStore& store);
};

}  // namespace cs
