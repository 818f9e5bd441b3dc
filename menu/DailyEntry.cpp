/*
 * Fills the menu's two daily lines once, in start, from the settings store and the day that
 * DailyTower gives, and loads the daily scene when Play runs.
 */
#include "menu/DailyEntry.h"

#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "level/DailyTower.h"

namespace cs {

void DailyEntry::describe(Describe<DailyEntry>& d)
{
    d.name("DailyEntry")
        .field("Info", &DailyEntry::Info)
        .field("Streak", &DailyEntry::Streak)
        .field("ButtonSFX", &DailyEntry::ButtonSFX)
        .operation("Play", &DailyEntry::Play);
}

std::string DailyEntry::infoText(int todaysBest, bool playedToday)
{
    return playedToday ? "Today " + std::to_string(todaysBest) : "New tower today";
}

std::string DailyEntry::streakText(int streak)
{
    // A streak of 0 or 1 gives an empty line and 2 gives "2 days in a row", so the plural is right
    // whenever text shows.
    return streak <= 1 ? "" : std::to_string(streak) + " days in a row";
}

void DailyEntry::start()
{
    SettingsStore& s = store();
    // A day already set in DailyTower wins over today's UTC date, and all three lookups below use
    // the same one.
    const std::string today = DailyTower::day.empty() ? DailyTower::todayUtc() : DailyTower::day;
    const bool played = DailyTower::playedOn(s, today);
    setTextOf(Info, infoText(DailyTower::bestOn(s, today), played));
    setTextOf(Streak, streakText(DailyTower::streakOn(s, today)));
}

void DailyEntry::Play()
{
    playSoundOf(ButtonSFX);
    runtime().requestSceneLoad(DailyTower::kScene);
}

}  // namespace cs
