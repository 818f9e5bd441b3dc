// --record writes a run's seed and input; --replay plays it again headless,
// to the same report, and refuses a broken file with a clear line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "app/Replay.h"
#include "level/SavedProgress.h"
#include "platform/store/SettingsStore.h"
#include "tests/scenarios/GameRun.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

using Outcome = test::GameOutcome;
using test::runGame;

// A headless bot run with a report and a fixed seed. The seed is 7, which the Level3 test looks
// for again in the recorded file.
Options botRun(const std::string& scene, const std::string& dataDir, const std::string& record)
{
    Options o;
    o.scene = scene;
    o.headless = true;
    o.autoplay = true;
    o.report = true;
    o.seed = 7;
    o.dataDir = dataDir;
    o.record = record;
    return o;
}

// Names no scene, seed or bot, since the replay file brings them and the command line refuses
// --replay together with such flags.
Options replayOf(const std::string& file)
{
    Options o;
    o.replay = file;
    o.headless = true;
    o.report = true;
    return o;
}

// The acceptance case: a Level3 bot run, started from a save that already
// holds coins and a crate, is played again to the very same report, and the
// replay leaves the player's save as it was.
TEST(Replay, ALevel3BotRunPlaysBackToTheSameReportByteForByte)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    // Shares its data folder with the Level3 run below, which therefore starts from a save that is
    // not empty. Without this run the check on replay.saved would have nothing to find.
    ASSERT_EQ(runGame(botRun("Level1", dir, "")).code, 0);  // earns the first coins
    const std::string file = dir + "/level3.replay";
    const Outcome recorded = runGame(botRun("Level3", dir, file));
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ASSERT_NE(recorded.out.find("\"result\":\"complete\""), std::string::npos) << recorded.out;

    Replay replay;
    ASSERT_EQ(Replay::read(file, replay), "");
    EXPECT_EQ(replay.scene, "Level3");
    EXPECT_EQ(replay.seed, 7u);
    EXPECT_GE(replay.inputs.size(), 9u) << "a tap for every crate";
    ASSERT_FALSE(replay.saved.empty());
    // Read after the recorded run and before the replay, so the later comparison shows only what
    // the replay did. The store is a temporary, gone at the end of the statement, so this test
    // does not hold the save open while the replay runs.
    const int coinsAfter = SettingsStore((fs::path(dir) / "settings.db").string()).getInt(SavedProgress::kTotalCoins);

    const Outcome replayed = runGame(replayOf(file));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    // Compares the whole captured output, so a difference in one reported value is enough to fail.
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(SettingsStore((fs::path(dir) / "settings.db").string()).getInt(SavedProgress::kTotalCoins), coinsAfter)
        << "a replay plays on a copy of the recorded progress";
}

// A run that taps the menu's buttons and drops crates from a script, ending
// lost, replays the same way: presses are taps at a point on the canvas.
TEST(Replay, ScriptedPressesAndTapsPlayBackTheSameWay)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    Options o;
    o.scene = "Mainmenu";
    o.headless = true;
    o.report = true;
    o.frames = 500;
    // The press at frame 10 leaves the menu, and the four taps come after it. The recording thus
    // has to carry input across a change of scene.
    o.presses = {{10, "Canvas/Play"}};
    o.tapFrames = {30, 35, 140, 250};
    o.dataDir = dir;
    o.record = dir + "/menu.replay";
    const Outcome recorded = runGame(o);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const Outcome replayed = runGame(replayOf(o.record));
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    Replay replay;
    ASSERT_EQ(Replay::read(o.record, replay), "");
    EXPECT_TRUE(replay.inputAt(10).positionKnown) << "the press is a tap on the button's centre";
}

TEST(Replay, LinesReadBackToTheSameInputAndFrameLengths)
{
    // The values are chosen to be hard to carry as text: 1/3 has no exact float or short decimal,
    // and the seed is 2^64 - 1, the largest a 64-bit number holds, so a detour through a signed or
    // floating type would show.
    InputSnapshot in;
    in.pressed = true;
    in.held = true;
    in.position = {270.123456f, 1.0f / 3.0f};
    in.positionKnown = true;
    // Joined in the order a file has: header, then lines by frame, then the end line. Frame 4 gets
    // an input line and an odd length; frame 5 gets neither, because its length is the usual one.
    const std::string text = Replay::headerLines("Shop", 18446744073709551615ull, "", true, "skipped",
                                                 {{"BuyCrt3", 2}, {"TotalCoins", -5}}) +
                             Replay::inputLine(4, in) + Replay::secondsLine(4, 0.0171234f) +
                             Replay::secondsLine(5, 1.0f / 60.0f) + Replay::endLine(9);
    EXPECT_EQ(Replay::secondsLine(5, 1.0f / 60.0f), "") << "a usual frame takes no line";
    Replay r;
    ASSERT_EQ(Replay::parse(text, "mem", r), "");
    EXPECT_EQ(r.scene, "Shop");
    EXPECT_EQ(r.seed, 18446744073709551615ull);
    EXPECT_TRUE(r.playerWatchesAds);
    EXPECT_EQ(r.adOutcome, "skipped");
    EXPECT_EQ(r.saved, (std::vector<std::pair<std::string, int>>{{"BuyCrt3", 2}, {"TotalCoins", -5}}));
    EXPECT_EQ(r.frames, 9);
    const InputSnapshot back = r.inputAt(4);
    EXPECT_TRUE(back.pressed && back.held && back.positionKnown);
    EXPECT_FALSE(back.released || back.quit);
    // Compares the bytes of the floats rather than their values, because a replay must start from
    // exactly the same numbers to end in the same way.
    EXPECT_EQ(std::memcmp(&back.position.x, &in.position.x, sizeof(float)), 0) << "bit for bit";
    EXPECT_EQ(std::memcmp(&back.position.y, &in.position.y, sizeof(float)), 0);
    EXPECT_EQ(r.secondsAt(4), 0.0171234f);
    // No line was written for frame 5, so this 1/60 is what secondsAt gives for a frame the text
    // does not mention. In the same way inputAt gives a snapshot with nothing pressed.
    EXPECT_EQ(r.secondsAt(5), 1.0f / 60.0f);
    EXPECT_FALSE(r.inputAt(5).pressed);
}

const std::string kGood = "cratestack-replay 1\nscene Level1\nseed 3\n";

// One broken text: what labels it in a failure, and says has to appear somewhere in the error, so
// the rest of the message may change freely.
struct BadFile {
    const char* what;
    std::string text;
    const char* says;  // a part of the message
};

TEST(Replay, ABrokenFileIsRefusedNamingTheLineAndWhatIsWrong)
{
    const BadFile cases[] = {
        {"empty", "", "bad.replay: empty"},
        {"another file", "hello\n", "bad.replay:1: not a replay"},
        {"newer version", "cratestack-replay 2\n", "bad.replay:1: replay version 2"},
        {"unknown line", kGood + "jump 4\nend 5\n", "bad.replay:4: unknown line 'jump'"},
        {"bad frame", kGood + "input 0 pressed\nend 5\n", "bad.replay:4: '0' is not a frame number"},
        {"bad input word", kGood + "input 3 kicked\nend 5\n", "bad.replay:4: 'kicked' is not part of an input"},
        {"position not a number", kGood + "input 3 pressed at 1 nan\nend 5\n", "bad.replay:4: 'at'"},
        {"two inputs in a frame", kGood + "input 3 pressed\ninput 3 released\nend 5\n",
         "bad.replay:5: a second input line for frame 3"},
        {"input after the end", kGood + "input 9 pressed\nend 5\n", "input at frame 9 is after the last frame (5)"},
        {"cut short", kGood + "input 3 pressed\n", "no 'end' line (the recorded run did not finish"},
        {"no scene", "cratestack-replay 1\nseed 3\nend 5\n", "no 'scene' line"},
        {"negative seed", "cratestack-replay 1\nscene Level1\nseed -3\nend 5\n", "bad.replay:3: expected 'seed N'"},
        {"two seeds", kGood + "seed 4\nend 5\n", "bad.replay:4: a second 'seed' line"},
        {"bad ads", kGood + "ads robot -\nend 5\n", "bad.replay:4: expected 'ads scripted|player OUTCOME'"},
        {"bad saved value", kGood + "saved TotalCoins lots\nend 5\n", "bad.replay:4: expected 'saved KEY VALUE'"},
        {"frame too long", kGood + "seconds 2 5\nend 5\n", "bad.replay:4: '5' is not a frame length"},
        {"after the end", kGood + "end 5\ninput 2 pressed\n", "bad.replay:5: nothing may follow the 'end' line"},
        // Read as one line, this once said "version 1 is not one this game reads (it reads 1)".
        {"lines ending in CR alone", "cratestack-replay 1\rscene Level1\rseed 3\rend 5\r",
         "bad.replay: its lines end in CR alone"},
        {"more on the first line", "cratestack-replay 1 extra\n", "bad.replay:1: the first line should be"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        Replay r;
        // A marker no case contains. Many cases hold a good scene line before the broken one, so a
        // parser that filled r as it went would leave Level1 here.
        r.scene = "untouched";
        // The name is only used to label the messages; the text comes from memory and no such file
        // is made.
        const std::string err = Replay::parse(c.text, "bad.replay", r);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(r.scene, "untouched") << "a refused file changes nothing";
    }
}

// A folder once read as "empty", a FIFO hung the game, /dev/zero filled the memory.
TEST(Replay, OnlyARegularFileOfASaneSizeIsRead)
{
    const fs::path dir = test::ShippedGame::freshDataDir();
    const fs::path fifo = dir / "fifo.replay";
    // Nobody ever writes to this FIFO, so opening it for reading in the ordinary way would block
    // and hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir / "huge.replay";
    std::ofstream(huge) << "cratestack-replay 1\n";
    // Stretches the file to one byte past the limit. Its first line is a good one, so the refusal
    // has to come from the size and not from the content.
    fs::resize_file(huge, Replay::kMostBytes + 1);
    const std::pair<fs::path, const char*> cases[] = {
        {dir, "a folder, not a replay file"},
        {fifo, "a FIFO, not a replay file"},
        {"/dev/zero", "a device or other special file, not a replay file"},
        {huge, "larger than 16 MiB, far more than a recorded run makes"},
    };
    for (const auto& [path, says] : cases) {
        Replay r;
        const std::string err = Replay::read(path.string(), r);
        // The whole message is compared here, not a part of it, so each kind of path must get
        // exactly its own reason.
        EXPECT_EQ(err, path.string() + ": " + says) << path;
    }
}

TEST(Replay, TheGameRefusesABrokenOrMissingFileWithExitTwo)
{
    const fs::path dir = test::ShippedGame::freshDataDir();
    const std::string broken = (dir / "broken.replay").string();
    std::ofstream(broken) << kGood << "input 3 kicked\nend 5\n";
    Outcome r = runGame(replayOf(broken));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "cratestack: --replay: " + broken + ":4: 'kicked' is not part of an input (pressed, released, "
                     "held, quit, back, pause, enter, focus-lost, up, down, left, right, tab, shift-tab, pad-a, "
                     "pad-unplugged, at X Y)\n");
    EXPECT_EQ(r.out, "");

    const std::string unknownScene = (dir / "scene.replay").string();
    // This text is well formed, so parsing alone would accept it. The refusal comes from looking
    // up the scene, yet it ends with the same exit code as a broken file.
    std::ofstream(unknownScene) << "cratestack-replay 1\nscene Level99\nseed 1\nend 5\n";
    r = runGame(replayOf(unknownScene));
    EXPECT_EQ(r.code, 2);
    // Searching backwards from position 0 can only match at the start, so this checks how the
    // message begins and leaves its ending open.
    EXPECT_EQ(r.err.rfind("cratestack: --replay: " + unknownScene + ": scene: no scene named \"Level99\"", 0), 0u) << r.err;

    r = runGame(replayOf((dir / "missing.replay").string()));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("missing.replay: cannot be read"), std::string::npos) << r.err;
}

TEST(Replay, AFileThatCannotBeWrittenStopsTheRecordingRunAtOnce)
{
    // The folder does not exist, so the file cannot be created. botRun asks for a report, and the
    // empty output below shows that the game stopped before it had a run to report on.
    Options o = botRun("Level1", test::ShippedGame::freshDataDir(), "/nonexistent-folder/run.replay");
    const Outcome r = runGame(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "cratestack: --record: cannot write '/nonexistent-folder/run.replay'\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace cs
