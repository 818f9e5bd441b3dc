// The daily tower: one seed per day (UTC) for everyone, each day's best,
// and the days played in a row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "platform/store/SettingsStore.h"
#include "level/DailyTower.h"
#include "level/SavedProgress.h"
#include "tests/scenarios/GameRun.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// The loop covers 20 * 366 = 7320 consecutive days, a little more than twenty calendar years, so
// it crosses several leap days and every year end between them. It goes through dayNumber and
// dateOf, which must therefore agree with each other as well.
TEST(DailyTower, EachDayHasOneSeedAndNoTwoDaysShareOne)
{
    EXPECT_EQ(DailyTower::seedOf("2026-12-25"), DailyTower::seedOf("2026-12-25"));
    EXPECT_NE(DailyTower::seedOf("2026-12-25"), DailyTower::seedOf("2026-12-26"));
    std::set<std::uint64_t> seeds;
    const long first = DailyTower::dayNumber("2020-01-01");
    for (long d = first; d < first + 20 * 366; ++d)
        seeds.insert(DailyTower::seedOf(DailyTower::dateOf(d)));
    // The set drops repeats, so its size equals the number of days only if no two seeds collided.
    EXPECT_EQ(seeds.size(), 20u * 366u) << "twenty years of days, all different";
    // A double holds every whole number up to 2^53 exactly; a larger seed could be rounded when a
    // script reads it and then name another tower.
    for (std::uint64_t s : seeds)
        ASSERT_LT(s, 1ull << 53) << "a seed reads the same as a JavaScript number";
}

TEST(DailyTower, TakesOnlyRealDaysWrittenYearMonthDay)
{
    // The leap rule is tried from each side: 2028 divides by 4 and 2000 by 400, so both have a 29
    // February, while 1900 divides by 100 but not by 400 and has none. Days before 1970-01-01 are
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"2026-12-25", true},  {"2028-02-29", true},  {"2000-02-29", true},   {"1970-01-01", true},
        {"2026-02-29", false}, {"1900-02-29", false}, {"2026-04-31", false},  {"2026-13-01", false},
        {"2026-00-10", false}, {"2026-1-01", false},  {"26-12-25", false},    {"2026/12/25", false},
        {"1969-12-31", false}, {"", false},           {"2026-12-25x", false}, {"abcd-ef-gh", false},
    };
    for (auto [text, good] : cases)
        EXPECT_EQ(DailyTower::isDate(text), good) << text;
    // Crossing back over a month's end checks the conversion both ways; 2026 is no leap year, so
    // the day before 1 March is the 28th.
    EXPECT_EQ(DailyTower::dateOf(DailyTower::dayNumber("2026-03-01") - 1), "2026-02-28");
    EXPECT_TRUE(DailyTower::isDate(DailyTower::todayUtc()));
}

TEST(DailyTower, KeepsEachDaysBestAndTheDaysPlayedInARow)
{
    SettingsStore store("");
    DailyTower::recordRun(store, "2026-12-20", 5);
    DailyTower::recordRun(store, "2026-12-21", 9);
    DailyTower::recordRun(store, "2026-12-21", 4);  // a worse second run the same day
    DailyTower::recordRun(store, "2026-12-22", 0);  // a day played without a crate counts
    EXPECT_EQ(DailyTower::bestOn(store, "2026-12-21"), 9);
    // The key is the date without its dashes. Players' bests are stored under it, so another
    // format would leave the old ones unread.
    EXPECT_EQ(store.getInt("DailyBest20261221"), 9);
    EXPECT_EQ(DailyTower::bestOn(store, "2026-12-20"), 5);
    // The 20th, 21st and 22nd make three; the second run on the 21st adds nothing.
    EXPECT_EQ(DailyTower::streakOn(store, "2026-12-22"), 3);
    EXPECT_TRUE(DailyTower::playedOn(store, "2026-12-22"));
    // On the 23rd the last played day is yesterday, so the row still stands at 3; on the 24th it
    // is two days back and the row reads 0.
    EXPECT_EQ(DailyTower::streakOn(store, "2026-12-23"), 3) << "alive until a day is missed";
    EXPECT_FALSE(DailyTower::playedOn(store, "2026-12-23"));
    EXPECT_EQ(DailyTower::streakOn(store, "2026-12-24"), 0) << "a day was missed";

    // A late run for the 19th stores its best but neither lengthens the row to 4 nor restarts it
    // at 1.
    DailyTower::recordRun(store, "2026-12-19", 30);  // an older day played later
    EXPECT_EQ(DailyTower::bestOn(store, "2026-12-19"), 30);
    EXPECT_EQ(DailyTower::streakOn(store, "2026-12-22"), 3) << "leaves the streak alone";

    DailyTower::recordRun(store, "2026-12-25", 2);  // after a missed day
    EXPECT_EQ(DailyTower::streakOn(store, "2026-12-25"), 1);
}

std::string dailyReport(const std::string& date, long frames)
{
    Options o;
    o.scene = "Daily";
    o.date = date;
    o.headless = true;
    o.autoplay = true;
    o.frames = frames;
    o.report = true;
    o.dataDir = test::ShippedGame::freshDataDir();
    const test::GameOutcome run = test::runGame(o);
    EXPECT_EQ(run.code, 0);
    const std::string& out = run.out;
    return out;
}

// The same day plays the same tower on every run; its report names the seed.
TEST(DailyTower, TheSceneTakesItsSeedFromTheDay)
{
    const std::string a = dailyReport("2026-12-25", 900);
    EXPECT_EQ(a, dailyReport("2026-12-25", 900));
    // The closing brace is part of the search, so the seed must match to its last digit and not
    // just as the start of a longer number.
    EXPECT_NE(a.find("\"seed\":" + std::to_string(DailyTower::seedOf("2026-12-25")) + "}"), std::string::npos) << a;
    EXPECT_NE(a.find("\"scene\":\"Daily\""), std::string::npos) << a;
    const std::string b = dailyReport("2026-12-26", 900);
    EXPECT_NE(b.find("\"seed\":" + std::to_string(DailyTower::seedOf("2026-12-26")) + "}"), std::string::npos) << b;
}

}  // namespace
}  // namespace cs
