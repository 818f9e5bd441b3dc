#include "level/DailyTower.h"

#include <chrono>
#include <cstdio>

#include "level/GameManager.h"
#include "platform/store/SettingsStore.h"
#include "level/SavedProgress.h"

namespace cs {

std::string DailyTower::day;

namespace {

// Howard Hinnant's days-from-civil: days since 1970-01-01 of a proleptic
// Gregorian date, and back.
long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long>(era) * 146097 + doe - 719468;
}

void civilFromDays(long z, int& y, int& m, int& d)
{
    z += 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

bool digitsAt(const std::string& s, std::size_t from, std::size_t count, int& out)
{
    out = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// The compact form of a day in stored keys and the last-day entry: 20261225.
int compactOf(const std::string& date)
{
    if (date.size() != 10)
        return 0;
    int y = 0, m = 0, d = 0;
    digitsAt(date, 0, 4, y);
    digitsAt(date, 5, 2, m);
    digitsAt(date, 8, 2, d);
    return y * 10000 + m * 100 + d;
}

std::string dateOfCompact(int compact)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", compact / 10000, compact / 100 % 100, compact % 100);
    return buf;
}

}  // namespace

bool DailyTower::isDate(const std::string& text)
{
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digitsAt(text, 0, 4, y) ||
        !digitsAt(text, 5, 2, m) || !digitsAt(text, 8, 2, d))
        return false;
    if (y < 1970 || m < 1 || m > 12 || d < 1)
        return false;
    // The day exists when it survives the round trip (no 31 June, no 29 February 2027).
    int y2 = 0, m2 = 0, d2 = 0;
    civilFromDays(daysFromCivil(y, m, d), y2, m2, d2);
    return y2 == y && m2 == m && d2 == d;
}

long DailyTower::dayNumber(const std::string& date)
{
    const int c = compactOf(date);
    return daysFromCivil(c / 10000, c / 100 % 100, c % 100);
}

std::string DailyTower::dateOf(long number)
{
    int y = 0, m = 0, d = 0;
    civilFromDays(number, y, m, d);
    return dateOfCompact(y * 10000 + m * 100 + d);
}

std::string DailyTower::todayUtc()
{
    using namespace std::chrono;
    return dateOf(static_cast<long>(duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24));
}

std::uint64_t DailyTower::seedOf(const std::string& date)
{
    // SplitMix64's finaliser over the day number: neighbouring days get
    // seeds that share nothing. Kept below 2^53 so the seed reads the same
    // as a number wherever it is shown (the --report line, a browser's JavaScript).
    std::uint64_t z = static_cast<std::uint64_t>(dayNumber(date)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z & ((1ull << 53) - 1);
}

int DailyTower::compact(const std::string& date) { return isDate(date) ? compactOf(date) : 0; }

std::string DailyTower::bestKeyOf(const std::string& date)
{
    return SavedProgress::kDailyBestPrefix + std::to_string(compactOf(date));
}

int DailyTower::bestOn(SettingsStore& store, const std::string& date)
{
    return isDate(date) ? std::max(0, store.getInt(bestKeyOf(date))) : 0;
}

bool DailyTower::playedOn(SettingsStore& store, const std::string& date)
{
    return isDate(date) && store.getInt(SavedProgress::kDailyLastDay) == compactOf(date);
}

int DailyTower::streakOn(SettingsStore& store, const std::string& today)
{
    const int last = store.getInt(SavedProgress::kDailyLastDay);
    if (last <= 0 || !isDate(today) || !isDate(dateOfCompact(last)))
        return 0;
    const long gap = dayNumber(today) - dayNumber(dateOfCompact(last));
    return gap == 0 || gap == 1 ? std::max(0, store.getInt(SavedProgress::kDailyStreak)) : 0;
}

void DailyTower::recordRun(SettingsStore& store, const std::string& date, int counted)
{
    if (!isDate(date))
        return;
    if (counted > bestOn(store, date))
        store.setInt(bestKeyOf(date), counted);
    const int last = store.getInt(SavedProgress::kDailyLastDay);
    const int today = compactOf(date);
    if (last == today)
        return;  // the day is already in the streak
    // A day played after the last one is the streak's next day or a new
    // streak; a day before it (a --date in the past) leaves the streak alone.
    if (last > 0 && isDate(dateOfCompact(last)) && dayNumber(date) < dayNumber(dateOfCompact(last)))
        return;
    const int streak = streakOn(store, date);
    store.setInt(SavedProgress::kDailyStreak, streak + 1);
    store.setInt(SavedProgress::kDailyLastDay, today);
}

void DailyTower::describe(Describe<DailyTower>& d) { d.name("DailyTower"); }

void DailyTower::update()
{
    // The day counts as played from its first counted crate, or when a run
    // ends without one; the day's best then grows with the run (EndlessBest).
    const GameManager* manager = GameManager::instan.get();
    const int counted = manager != nullptr ? manager->surv : 0;
    if (recorded_ || (counted == 0 && !GameManager::gameover))
        return;
    recorded_ = true;
    recordRun(store(), day, counted);
}

}  // namespace cs
