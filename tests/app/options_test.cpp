/*
 * Checks how command-line words turn into an Options value and an exit code. Each test hands its
 * words to one helper, which builds an argument list, runs parseOptions with both output streams
 * captured, and returns the code: 2 for a bad flag or value, 0 for a run that may start, -1 for
 * help or version. The tests look at that code and the filled fields, not at the wording of the
 * messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace cs {
namespace {

int parse(std::vector<std::string> args, Options& out)
{
    // The program name takes the first place, as in a real argument list, so an empty list still
    // gives a count of 1.
    args.insert(args.begin(), "cratestack");
    std::vector<char*> argv;
    // By reference, because the pointers must lead into the strings held by args. Changing args
    // after this loop could leave them dangling.
    for (auto& a : args)
        argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    int code = parseOptions(static_cast<int>(argv.size()), argv.data(), out);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return code;
}

TEST(Options, ABadFlagOrValueStopsWithExitCodeTwo)
{
    // Most rows are bad by themselves, but --screenshot-frame 99 with --frames 5 is refused for
    // the pair: frame 99 would never come in a run of 5.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"--frames", "abc"},      {"--frames", "0"},   {"--seed", "-1"},
        {"--seed", "1.5"},     {"--tap-at", "10,x"},     {"--tap-at", "0"},   {"--press", "12"},
        {"--press", "x:Btn"},  {"--window", "100"},      {"--window", "20x20"}, {"--ad-outcome", "maybe"},
        {"--scene"},           {"--frames", "0x10"},     {"--frames", "+5"},  {"--frames", " 5"},
        {"--frames", "1e3"},   {"--frames", "1000000001"}, {"--screenshot-frame", "0x2"},
        {"--screenshot-frame", "99", "--frames", "5"},
        {"--key-at", "10:space"},  {"--key-at", "10"},       {"--key-at", "0:back"}, {"--key-at", "x:back"},
        // A replay brings its own scene, seed, input and length.
        {"--replay", "r.txt", "--scene", "Level2"}, {"--replay", "r.txt", "--autoplay"},
        {"--replay", "r.txt", "--record", "s.txt"}, {"--replay", "r.txt", "--tap-at", "5"},
        {"--record"},
        // An empty value (an unset variable in a script) names nothing: never "the default".
        {"--data-dir", ""}, {"--replay", ""}, {"--record", ""}, {"--screenshot", ""}, {"--log", ""},
        {"--scene", ""}, {"--seed", ""}, {"--window", ""}, {"--tap-at", ""}, {"--press", ""}, {"--key-at", ""},
        {"--frames", ""},
    };
    for (const auto& args : bad) {
        // A fresh Options for each row, so a value taken from one bad line cannot influence the
        // next.
        Options o;
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_EQ(parse(args, o), 2) << shown;
    }
}

TEST(Options, GoodValuesAreTakenOver)
{
    Options o;
    ASSERT_EQ(parse({"--headless", "--scene", "Level3", "--frames", "900", "--screenshot-frame", "900", "--tap-at", "5,60", "--press",
                     "120:Canvas/LevelComplete/Next,300:Canvas/GameOver/Replay", "--seed", "42", "--window",
                     "720x1280", "--report", "--autoplay", "--ad-outcome", "skipped", "--stamp-first-frame"},
                    o),
              0);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Level3");
    EXPECT_EQ(o.frames, 900);
    EXPECT_EQ(o.screenshotFrame, 900) << "the last frame may be saved";
    EXPECT_EQ(o.tapFrames, (std::vector<long>{5, 60}));
    ASSERT_EQ(o.presses.size(), 2u);
    EXPECT_EQ(o.presses[1].frame, 300);
    EXPECT_EQ(o.presses[1].object, "Canvas/GameOver/Replay");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.report);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.adOutcome, "skipped");
    EXPECT_TRUE(o.stampFirstFrame);
}

TEST(Options, KeysComeWithTheirFrames)
{
    Options o;
    ASSERT_EQ(parse({"--key-at", "20:back,30:pause,40:enter,50:focus-lost"}, o), 0);
    ASSERT_EQ(o.keys.size(), 4u);
    EXPECT_EQ(o.keys[0].frame, 20);
    EXPECT_EQ(o.keys[0].key, "back");
    EXPECT_EQ(o.keys[3].frame, 50);
    EXPECT_EQ(o.keys[3].key, "focus-lost");
}

TEST(Options, HelpAndVersionStopWithoutAnError)
{
    // One Options goes through all three calls, so the defaults checked at the end also show that
    // --help and --version left them alone.
    Options o;
    EXPECT_EQ(parse({"--help"}, o), -1);
    EXPECT_EQ(parse({"--version"}, o), -1);
    EXPECT_EQ(parse({}, o), 0);
    EXPECT_EQ(o.scene, "Mainmenu");
    EXPECT_FALSE(o.stampFirstFrame);
}

}  // namespace
}  // namespace cs
