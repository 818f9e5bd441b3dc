/*
 * Keeps the player's choices in step in three places: the runtime's switches, the settings store
 * and the labels on the panel. Each toggle flips the current value, stores it, plays the click and
 * ends in showChoices, which reads everything back and redraws. Music, sound and motion are also
 * held by the runtime, which applyStored fills from the store; vibration and the ghost have no
 * runtime switch here and are asked of the store each time.
 */
#include "menu/SettingsPanel.h"

#include "level/Vibration.h"
#include "level/SavedProgress.h"
#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"
#include "platform/store/HostStorage.h"
#include "platform/store/SettingsStore.h"

namespace cs {

void SettingsPanel::describe(Describe<SettingsPanel>& d)
{
    d.name("SettingsPanel")
        .field("Panel", &SettingsPanel::Panel)
        .field("MusicLabel", &SettingsPanel::MusicLabel)
        .field("SoundLabel", &SettingsPanel::SoundLabel)
        .field("MotionLabel", &SettingsPanel::MotionLabel)
        .field("ButtonSFX", &SettingsPanel::ButtonSFX)
        .field("VibrationButton", &SettingsPanel::VibrationButton)
        .field("VibrationLabel", &SettingsPanel::VibrationLabel)
        .field("InstallButton", &SettingsPanel::InstallButton)
        .field("StorageLabel", &SettingsPanel::StorageLabel)
        .field("GhostLabel", &SettingsPanel::GhostLabel)
        .operation("Open", &SettingsPanel::Open)
        .operation("Close", &SettingsPanel::Close)
        .operation("ToggleMusic", &SettingsPanel::ToggleMusic)
        .operation("ToggleSound", &SettingsPanel::ToggleSound)
        .operation("ToggleMotion", &SettingsPanel::ToggleMotion)
        .operation("ToggleVibration", &SettingsPanel::ToggleVibration)
        .operation("ToggleGhost", &SettingsPanel::ToggleGhost)
        .operation("Install", &SettingsPanel::Install);
}

void SettingsPanel::applyStored(Runtime& runtime, bool systemPrefersReducedMotion)
{
    // Music and sound are stored as muted, so a key never written reads 0 and leaves them on; only
    // a stored 1 turns them off.
    runtime.setMusicOn(runtime.store().getInt(SavedProgress::kMusicMuted) != 1);
    runtime.setSoundOn(runtime.store().getInt(SavedProgress::kSoundMuted) != 1);
    const int motion = runtime.store().getInt(SavedProgress::kReducedMotion);
    // Three cases: 1 is on, 2 is off, and 0, an absent key, means no choice yet. With 0 stored and
    // a system that prefers reduced motion the result is true; with 2 stored it is false whatever
    // the system says.
    runtime.setReducedMotion(motion == 1 || (motion != 2 && systemPrefersReducedMotion));
}

void SettingsPanel::start() { showChoices(); }

void SettingsPanel::Open()
{
    playSoundOf(ButtonSFX);
    // Refreshed before the panel appears, as what the browser and the store answer may have
    // changed while it was closed.
    showChoices();
    setActiveOf(Panel, true);
}

void SettingsPanel::Close()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Panel, false);
}

void SettingsPanel::ToggleMusic()
{
    const bool on = !runtime().musicOn();
    runtime().setMusicOn(on);
    store().setInt(SavedProgress::kMusicMuted, on ? 0 : 1);
    playSoundOf(ButtonSFX);
    showChoices();
}

void SettingsPanel::ToggleSound()
{
    const bool on = !runtime().soundOn();
    runtime().setSoundOn(on);
    store().setInt(SavedProgress::kSoundMuted, on ? 0 : 1);
    // The click after the switch: heard when sound comes on, silent when it goes off.
    playSoundOf(ButtonSFX);
    showChoices();
}

void SettingsPanel::ToggleMotion()
{
    const bool on = !runtime().reducedMotion();
    runtime().setReducedMotion(on);
    // Off is stored as 2, not 0: a 0 would read as no choice, and the system's preference could
    // switch reduced motion back on at the next applyStored.
    store().setInt(SavedProgress::kReducedMotion, on ? 1 : 2);
    playSoundOf(ButtonSFX);
    showChoices();
}

void SettingsPanel::ToggleVibration()
{
    const bool on = !Vibration::on(store());
    store().setInt(SavedProgress::kVibrationOff, on ? 0 : 1);
    playSoundOf(ButtonSFX);
    // The new choice, felt.
    if (on)
        HostPage::vibrate(Vibration::kPerfectMs);
    showChoices();
}

void SettingsPanel::ToggleGhost()
{
    // An absent key reads 0, so the ghost starts out shown and the first press stores 1 to hide
    // it.
    const bool hidden = store().getInt(SavedProgress::kGhostHidden) == 1;
    store().setInt(SavedProgress::kGhostHidden, hidden ? 0 : 1);
    playSoundOf(ButtonSFX);
    showChoices();
}

void SettingsPanel::Install()
{
    playSoundOf(ButtonSFX);
    HostPage::install();
    showChoices();
}

std::string SettingsPanel::keepingText()
{
    switch (HostStorage::keeping()) {
    case HostStorage::Keeping::ForGood:
        return "Saves: kept by the browser for good";
    case HostStorage::Keeping::MayBeCleared:
        return "Saves: the browser may clear them when\nspace runs low. Export keeps a copy.";
    case HostStorage::Keeping::NotAsked:
        break;
    }
    return "";
}

// Reads the current state instead of being told what changed, so the same call serves Open,
// Install and every toggle.
void SettingsPanel::showChoices()
{
    setTextOf(MusicLabel, std::string("Music: ") + (runtime().musicOn() ? "On" : "Off"));
    setTextOf(SoundLabel, std::string("Sound: ") + (runtime().soundOn() ? "On" : "Off"));
    setActiveOf(VibrationButton, HostPage::canVibrate());
    setTextOf(VibrationLabel, std::string("Vibration: ") + (Vibration::on(store()) ? "On" : "Off"));
    setActiveOf(InstallButton, HostPage::canInstall());
    setTextOf(StorageLabel, keepingText());
    setTextOf(MotionLabel, std::string("Reduced motion: ") + (runtime().reducedMotion() ? "On" : "Off"));
    setTextOf(GhostLabel, std::string("Best's ghost: ") + (store().getInt(SavedProgress::kGhostHidden) == 1 ? "Off" : "On"));
}

}  // namespace cs
