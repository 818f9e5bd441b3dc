#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The daily tower: the endless level with a seed taken from the day (UTC),
// so that everyone who plays it that day gets the same swing, wind and
// crates. Beside the level's manager it keeps, once a run has ended, the
// day's best and the run of days played in a row.
//
// The day comes from the app (--date, or today's date by the clock, in UTC)
// through the run-wide `day`, set before the scene loads.
class DailyTower : public Described<DailyTower, Behaviour> {
public:
    static constexpr const char* kScene = "Daily";
    static std::string day;  // "YYYY-MM-DD"; "" until the app sets it

    // Whether `text` is a real day written YYYY-MM-DD (years 1970 to 9999).
    static bool isDate(const std::string& text);
    // Today in UTC, as YYYY-MM-DD.
    static std::string todayUtc();
    // Days since 1970-01-01 of a valid date; the date of such a number.
    static long dayNumber(const std::string& date);
    static std::string dateOf(long dayNumber);
    // The day as one number, 20261225 (0 for a text that is no day), as stored.
    static int compact(const std::string& date);
    // The day's seed: the same for a date on every device and every run,
    // different from one day to the next.
    static std::uint64_t seedOf(const std::string& date);

    // Stored records: the best of each day under its own key, and the last
    // day played to the end with the days in a row up to it.
    static std::string bestKeyOf(const std::string& date);
    static int bestOn(SettingsStore& store, const std::string& date);
    // Whether a run of that day has been played to its end.
    static bool playedOn(SettingsStore& store, const std::string& date);
    // Days in a row ending today or yesterday (a streak lives until a day is missed).
    static int streakOn(SettingsStore& store, const std::string& today);
    // A run of `date` ended with `counted` crates: raises the day's best
    // and moves the streak on.
    static void recordRun(SettingsStore& store, const std::string& date, int counted);

    void update() override;

    static void describe(Describe<DailyTower>& d);

private:
    bool recorded_ = false;
};

}  // namespace cs
