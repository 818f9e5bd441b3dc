#include "menu/SettingsPanel.h"

#include "level/SavedProgress.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs {

void SettingsPanel::describe(Describe<SettingsPanel>& d)
{
    d.name("SettingsPanel")
        .field("Panel", &SettingsPanel::Panel)
        .field("MusicLabel", &SettingsPanel::MusicLabel)
        .field("SoundLabel", &SettingsPanel::SoundLabel)
        .field("ButtonSFX", &SettingsPanel::ButtonSFX)
        .operation("Open", &SettingsPanel::Open)
        .operation("Close", &SettingsPanel::Close)
        .operation("ToggleMusic", &SettingsPanel::ToggleMusic)
        .operation("ToggleSound", &SettingsPanel::ToggleSound);
}

void SettingsPanel::applyStored(Runtime& runtime)
{
    runtime.setMusicOn(runtime.store().getInt(SavedProgress::kMusicMuted) != 1);
    runtime.setSoundOn(runtime.store().getInt(SavedProgress::kSoundMuted) != 1);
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

void SettingsPanel::showChoices()
{
    setTextOf(MusicLabel, std::string("Music: ") + (runtime().musicOn() ? "On" : "Off"));
    setTextOf(SoundLabel, std::string("Sound: ") + (runtime().soundOn() ? "On" : "Off"));
}

}  // namespace cs
