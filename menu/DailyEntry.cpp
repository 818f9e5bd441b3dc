#include "menu/DailyEntry.h"

#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "level/DailyTower.h"

namespace cs {

void DailyEntry::describe(Describe<DailyEntry>& d)
{
    d.name("DailyEntry")
        .field("Info", &DailyEntry::Info)
        .field("ButtonSFX", &DailyEntry::ButtonSFX)
        .operation("Play", &DailyEntry::Play);
}

std::string DailyEntry::infoText(int todaysBest, bool playedToday, int streak)
{
    const std::string today = playedToday ? "Today " + std::to_string(todaysBest) : "New tower today";
    if (streak <= 1)
        return today;
    return today + " \u00b7 " + std::to_string(streak) + " days in a row";
}

void DailyEntry::start()
{
    SettingsStore& s = store();
    const std::string today = DailyTower::day.empty() ? DailyTower::todayUtc() : DailyTower::day;
    const bool played = DailyTower::playedOn(s, today);
    setTextOf(Info, infoText(DailyTower::bestOn(s, today), played, DailyTower::streakOn(s, today)));
}

void DailyEntry::Play()
{
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(DailyTower::kScene);
}

}  // namespace cs
