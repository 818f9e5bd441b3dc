#include "menu/SettingsPanel.h"

#include "feedback/Vibration.h"
#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"
#include "platform/store/HostStorage.h"
#include "platform/store/SettingsStore.h"
#include "progress/StoredKeys.h"

namespace cs {

void SettingsPanel::describe(Describe<SettingsPanel>& d)
{
    d.name("SettingsPanel")
        .field("Panel", &SettingsPanel::Panel)
        .field("MusicLabel", &SettingsPanel::MusicLabel)
        .field("SoundLabel", &SettingsPanel::SoundLabel)
        .field("ButtonSFX", &SettingsPanel::ButtonSFX)
        .field("VibrationButton", &SettingsPanel::VibrationButton)
        .field("VibrationLabel", &SettingsPanel::VibrationLabel)
        .field("InstallButton", &SettingsPanel::InstallButton)
        .field("StorageLabel", &SettingsPanel::StorageLabel)
        .operation("Open", &SettingsPanel::Open)
        .operation("Close", &SettingsPanel::Close)
        .operation("ToggleMusic", &SettingsPanel::ToggleMusic)
        .operation("ToggleSound", &SettingsPanel::ToggleSound)
        .operation("ToggleVibration", &SettingsPanel::ToggleVibration)
        .operation("Install", &SettingsPanel::Install);
}

void SettingsPanel::applyStored(Runtime& runtime)
{
    runtime.setMusicOn(runtime.store().getInt(StoredKeys::kMusicMuted) != 1);
    runtime.setSoundOn(runtime.store().getInt(StoredKeys::kSoundMuted) != 1);
}

void SettingsPanel::start() { showChoices(); }

void SettingsPanel::Open()
{
    playSoundOf(ButtonSFX);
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
    store().setInt(StoredKeys::kMusicMuted, on ? 0 : 1);
    playSoundOf(ButtonSFX);
    showChoices();
}

void SettingsPanel::ToggleSound()
{
    const bool on = !runtime().soundOn();
    runtime().setSoundOn(on);
    store().setInt(StoredKeys::kSoundMuted, on ? 0 : 1);
    // The click after the switch: heard when sound comes on, silent when it goes off.
    playSoundOf(ButtonSFX);
    showChoices();
}

void SettingsPanel::ToggleVibration()
{
    const bool on = !Vibration::on(store());
    store().setInt(StoredKeys::kVibrationOff, on ? 0 : 1);
    playSoundOf(ButtonSFX);
    // The new choice, felt.
    if (on)
        HostPage::vibrate(Vibration::kPerfectMs);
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
        return "Saves: the browser may clear them when space runs low; Export keeps a copy";
    case HostStorage::Keeping::NotAsked:
        break;
    }
    return "";
}

void SettingsPanel::showChoices()
{
    setTextOf(MusicLabel, std::string("Music: ") + (runtime().musicOn() ? "On" : "Off"));
    setTextOf(SoundLabel, std::string("Sound: ") + (runtime().soundOn() ? "On" : "Off"));
    setActiveOf(VibrationButton, HostPage::canVibrate());
    setTextOf(VibrationLabel, std::string("Vibration: ") + (Vibration::on(store()) ? "On" : "Off"));
    setActiveOf(InstallButton, HostPage::canInstall());
    setTextOf(StorageLabel, keepingText());
}

}  // namespace cs
