// A replay code carries a run in one line of URL-safe text; --share-code
// writes it and --watch plays it again to the report the run had. A code
// that is foreign, of another version, damaged or cut short plays nothing
// and says why in one line.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "app/ReplayCode.h"
#include "tests/scenarios/GameRun.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// A record with something of every kind: keys, a pointer position, frame
// lengths that repeat (as a browser's do) and one that does not.
Replay sampleRun()
{
    Replay r;
    r.scene = "Daily";
    r.seed = 9007199254740991ull;
    r.date = "2026-12-25";
    r.playerWatchesAds = true;
    r.adOutcome = "skipped";
    r.saved = {{"BuyCrt3", 2}, {"TotalCoins", -5}, {"DailyBest20261224", 41}};
    r.frames = 5000;
    InputSnapshot tap;
    tap.pressed = tap.released = true;
    r.inputs[1] = tap;
    InputSnapshot at = tap;
    at.position = {270.123456f, 1.0f / 3.0f};
    at.positionKnown = true;
    r.inputs[4321] = at;
    InputSnapshot keys;
    keys.back = keys.focusLost = true;
    r.inputs[5000] = keys;
    for (long f = 1; f <= 600; ++f)
        r.frameSeconds[f] = f % 3 == 0 ? 0.0166f : 0.0167f;
    r.frameSeconds[4999] = 0.25f;
    return r;
}

const std::string kReport = "{\"scene\":\"Daily\",\"frames\":5000,\"counted\":12}";

TEST(ReplayCode, ARunComesBackWholeFromItsCodeInUrlSafeLetters)
{
    const Replay run = sampleRun();
    const std::string code = ReplayCode::make(run, kReport);
    ASSERT_EQ(code.rfind("CS2.", 0), 0u) << code;
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 4),
              std::string::npos);
    EXPECT_LT(code.size(), 1100u) << "600 browser frames of two lengths take a byte each (800 letters)";

    Replay back;
    std::string report;
    ASSERT_EQ(ReplayCode::read(code, back, report), "");
    EXPECT_EQ(report, kReport);
    EXPECT_EQ(back.scene, run.scene);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.date, run.date);
    EXPECT_EQ(back.playerWatchesAds, run.playerWatchesAds);
    EXPECT_EQ(back.adOutcome, run.adOutcome);
    EXPECT_EQ(back.saved, run.saved);
    EXPECT_EQ(back.frames, run.frames);
    ASSERT_EQ(back.inputs.size(), run.inputs.size());
    for (const auto& [frame, in] : run.inputs) {
        const InputSnapshot b = back.inputAt(frame);
        EXPECT_EQ(std::memcmp(&b.position, &in.position, sizeof in.position), 0) << frame;
        EXPECT_TRUE(b.pressed == in.pressed && b.released == in.released && b.back == in.back &&
                    b.focusLost == in.focusLost && b.positionKnown == in.positionKnown)
            << frame;
    }
    EXPECT_EQ(back.frameSeconds, run.frameSeconds);
    EXPECT_EQ(back.opensAt, -1) << "a whole run plays from its start";

    // Pasted with line breaks and spaces, as mail and chat wrap it.
    std::string wrapped = code;
    for (std::size_t i = 40; i < wrapped.size(); i += 41)
        wrapped.insert(i, i % 2 ? "\n" : " ");
    EXPECT_EQ(ReplayCode::read(wrapped, back, report), "");
}

// A code saved at a fall opens there; the first and the last frame of the
// run are places it can open at too.
TEST(ReplayCode, ACodeCarriesTheFrameItOpensAt)
{
    for (const long opensAt : {0L, 4200L, 4999L}) {
        Replay run = sampleRun();
        run.opensAt = opensAt;
        Replay back;
        std::string report;
        ASSERT_EQ(ReplayCode::read(ReplayCode::make(run, kReport), back, report), "") << opensAt;
        EXPECT_EQ(back.opensAt, opensAt);
        EXPECT_EQ(back.frames, run.frames) << opensAt;
        EXPECT_EQ(report, kReport) << opensAt;
    }
}

// Codes of the first version, which players have shared, are read as
// before and play from their start: this one is a Level1 run of 30 frames
// with a tap at frame 5, written by the build before the second version.
TEST(ReplayCode, ACodeOfTheFirstVersionIsStillReadAndPlaysFromItsStart)
{
    const std::string v1 =
        "CS1.zAEFMS4wLjAGTGV2ZWwxAAEAAB4BBQMAtAF7InNjZW5lIjoiTGV2ZWwxIiwiZnJhbWVzIjozMCwicmVzdWx0IjoicnVubmluZyIsImNvdW"
        "50ZWQiOjAsImNvaW5zIjowLCJ0b3RhbF9jb2lucyI6MCwic2F2ZWQiOnRydWUsImNyYXRlcyI6MSwibGFuZGVkIjowLCJjcmF0ZSI6MCwicGVy"
        "ZmVjdHMiOjAsImJlc3Rfc3RyZWFrIjowLCJzdGFycyI6MCwic2VlZCI6MX0JS3q_";
    Replay run;
    std::string report;
    ASSERT_EQ(ReplayCode::read(v1, run, report), "");
    EXPECT_EQ(run.scene, "Level1");
    EXPECT_EQ(run.seed, 1u);
    EXPECT_EQ(run.frames, 30);
    ASSERT_EQ(run.inputs.size(), 1u);
    EXPECT_TRUE(run.inputAt(5).pressed && run.inputAt(5).released);
    EXPECT_EQ(run.opensAt, -1);
    EXPECT_EQ(report.rfind("{\"scene\":\"Level1\",\"frames\":30,", 0), 0u) << report;

    const test::GameOutcome watched = test::runGame(test::watching(v1));
    EXPECT_EQ(watched.code, 0) << watched.err;
    EXPECT_EQ(watched.out, report + "\n");
}

TEST(ReplayCode, RefusesWhatIsNotAGoodCodeWithALineSayingWhy)
{
    const std::string good = ReplayCode::make(sampleRun(), kReport);
    Replay outside = sampleRun();
    outside.opensAt = outside.frames;  // made by hand: the game never opens a code past its end
    // A record of one version under the other's number: the checksum holds, the fields do not.
    const std::string asFirst = "CS1." + good.substr(4);
    std::string changed = good;
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string code;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "  \n", "empty"},
        {"foreign text", "hello there", "not a Crate Stack replay code"},
        {"a page address", "https://example.org/?watch=CS1.abc", "not a Crate Stack replay code"},
        {"no number", "CS.abcd", "not a Crate Stack replay code"},
        {"a newer code", "CS3." + good.substr(4), "newer Crate Stack (code version 3; this game reads versions 1 to 2"},
        {"a second-version record named the first", asFirst, "damaged: it goes on after the record"},
        {"opening past its end", ReplayCode::make(outside, kReport), "damaged: it opens at a frame outside the run"},
        {"an older code", "CS0." + good.substr(4), "older Crate Stack (code version 0"},
        {"a letter changed", changed, "damaged: its checksum does not match"},
        {"a letter that is not in codes", good.substr(0, 30) + "+" + good.substr(31), "'+' at character 31"},
        {"cut in half", good.substr(0, good.size() / 2), "cut short"},
        {"its last letters lost", good.substr(0, good.size() - 3), "cut short"},
        {"only the prefix", "CS2.", "cut short"},
        {"with more after it", good + "AAAA", "damaged: it goes on after its end"},
    };
    const Replay untouched = sampleRun();
    for (const Case& c : cases) {
        Replay run = untouched;
        std::string report = "kept";
        const std::string err = ReplayCode::read(c.code, run, report);
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << c.what << ": one line";
        EXPECT_EQ(report, "kept") << c.what;
        EXPECT_EQ(run.frames, untouched.frames) << c.what << ": nothing read is kept";
    }
}

// Every cut of a code is refused, never read as a shorter run, and never
// read past its end.
TEST(ReplayCode, EveryTruncationIsRefused)
{
    const std::string good = ReplayCode::make(sampleRun(), kReport);
    for (std::size_t n = 0; n < good.size(); ++n) {
        Replay run;
        std::string report;
        ASSERT_NE(ReplayCode::read(good.substr(0, n), run, report), "") << "cut at " << n;
    }
}

using Outcome = test::GameOutcome;
using test::runGame;

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using test::watching;

// The whole road: a bot's Level3 run writes its code at exit; the code,
// given on the command line or in a file, plays to the very same report.
TEST(ReplayCode, ASharedRunWatchedFromItsCodeEndsWithTheSameReport)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    Options o;
    o.scene = "Level3";
    o.headless = true;
    o.autoplay = true;
    o.report = true;
    o.seed = 11;
    o.dataDir = dir;
    o.shareCode = dir + "/run.code";
    const Outcome recorded = runGame(o);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const std::string code = fileText(o.shareCode);
    ASSERT_EQ(code.rfind("CS2.", 0), 0u) << code;

    for (const std::string& given : {code, "@" + o.shareCode}) {
        const Outcome watched = runGame(watching(given));
        EXPECT_EQ(watched.code, 0) << watched.err;
        EXPECT_EQ(watched.out, recorded.out);
    }
}

TEST(ReplayCode, WatchingABadCodeOrOneThatEndsOtherwiseSaysSo)
{
    const Outcome bad = runGame(watching("CS1.AAAA"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--watch: the replay code is"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "") << "plays nothing";

    const Outcome missing = runGame(watching("@/no/such/code/file"));
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("/no/such/code/file: cannot be read"), std::string::npos) << missing.err;

    // A code whose recorded end is not what the run gives here.
    Replay run;
    run.scene = "Level1";
    run.frames = 120;
    const Outcome other = runGame(watching(ReplayCode::make(run, "{\"scene\":\"Level1\",\"counted\":99}")));
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.err.find("ended differently here"), std::string::npos) << other.err;
    EXPECT_NE(other.out.find("\"scene\":\"Level1\""), std::string::npos) << "still reports what it saw";
}

// Where every crate of the scene is, to the last bit.
std::vector<float> cratePlaces(Runtime& rt)
{
    std::vector<float> places;
    rt.forEachLive([&places](GameObject& g) {
        if (g.tag() == "Box")
            places.insert(places.end(), {g.position().x, g.position().y, g.angle()});
    });
    return places;
}

// The menu's Watch: a code handed to a running game plays its run from the
// next frame on the progress it carries, to the very places its crates had
// where it was recorded, ends as it ended there, and gives the player's own
// save and the menu back.
TEST(ReplayCode, ACodeWatchedInARunningGamePlaysItsRunAndGivesTheSaveBack)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    Options o;
    o.scene = "Level2";
    o.headless = true;
    o.autoplay = true;
    o.seed = 5;
    o.dataDir = dir;
    o.shareCode = dir + "/run.code";
    o.report = true;
    std::vector<float> recordedPlaces;
    Outcome recorded;
    {
        resetGameRunWideValues();
        Game sender(o);
        ASSERT_EQ(sender.setUp(), "");
        ASSERT_EQ(sender.start(), 0);
        sender.runtime().log().setEcho(false);
        while (sender.frame()) {
        }
        recordedPlaces = cratePlaces(sender.runtime());
        ::testing::internal::CaptureStdout();
        recorded.code = sender.finish();
        recorded.out = ::testing::internal::GetCapturedStdout();
    }
    ASSERT_EQ(recorded.code, 0);
    ASSERT_GT(recordedPlaces.size(), 6u);
    const std::string code = fileText(o.shareCode);

    test::GameOnTheMenu menu(test::ShippedGame::freshDataDir());
    Game& game = menu.game;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(game.frame());
    EXPECT_NE(game.runtime().watchCode("CS1.AAAA"), "") << "a damaged code plays nothing";
    EXPECT_EQ(game.runtime().activeSceneName(), "Mainmenu");
    ASSERT_EQ(game.runtime().watchCode("Crate Stack · Level 2\n" + code), "");
    EXPECT_NE(game.runtime().watchCode(code), "") << "one at a time";
    ASSERT_TRUE(game.frame());
    EXPECT_EQ(game.runtime().activeSceneName(), "Level2");
    const SettingsStore* watchedOn = &game.runtime().store();
    for (int i = 0; i < 20000 && game.lastWatchEnd() == Game::WatchEnd::NotYet; ++i)
        ASSERT_TRUE(game.frame());
    EXPECT_EQ(cratePlaces(game.runtime()), recordedPlaces) << "frame for frame as it was recorded";
    for (int i = 0; i < 20000 && game.runtime().activeSceneName() != "Mainmenu"; ++i)
        ASSERT_TRUE(game.frame());
    EXPECT_EQ(game.lastWatchEnd(), Game::WatchEnd::AsRecorded);
    EXPECT_EQ(game.runtime().activeSceneName(), "Mainmenu") << "the menu comes back after the end";
    EXPECT_NE(&game.runtime().store(), watchedOn);
    EXPECT_EQ(game.runtime().store().getStoredInt("TotalCoins"), 0) << "the watched run's coins stay in the replay";
    EXPECT_NE(recorded.out.find("\"result\":\"complete\""), std::string::npos) << recorded.out;
}

}  // namespace
}  // namespace cs
