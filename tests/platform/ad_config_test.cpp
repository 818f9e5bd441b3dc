// The ad network's settings file: what a good one gives, and how a bad one is
// refused with one line that leaves the game running without ads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/data/AdConfigLoader.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/base/Paths.h"
#include "platform/core/Runtime.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// Each placement leaves out something different: the banner has no outcome or length, the rewarded
// video no readyAfter. The defaults are checked through these gaps.
const char* kGood = R"({
 "gameId": "0123456",
 "placements": {
  "video": {"kind": "video", "readyAfter": 2, "outcome": "skipped", "seconds": 5.5},
  "quibo": {"kind": "banner", "readyAfter": 0.5},
  "rewardedVideo": {"kind": "rewarded", "outcome": "failed", "seconds": 6}
 }
})";

// The process number keeps test programs running at the same time apart, and the counter gives
// each call in one process a new file. The path is returned because the messages under test begin
// with it.
std::string writeTemp(const std::string& text)
{
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() / ("cratestack-ads-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("ads" + std::to_string(++counter) + ".json");
    // The temporary stream is closed at the end of this line, so the text is complete before a
    // loader opens the file.
    std::ofstream(file) << text;
    return file.string();
}

// loadText returns an empty string on success and the error line otherwise, so comparing with ""
// prints the reason when it fails.
TEST(AdConfigTest, AGoodFileGivesTheIdentifierAndEveryPlacementInFileOrder)
{
    AdConfig config;
    ASSERT_EQ(AdConfigLoader::loadText(kGood, "ads.json", config), "");
    EXPECT_EQ(config.gameId, "0123456");
    // The size is asserted because the indexes below depend on it. They follow the file's order;
    // sorted by name, "quibo" would come before "video".
    ASSERT_EQ(config.placements.size(), 3u);
    const AdPlacementConfig& video = config.placements[0];
    EXPECT_EQ(video.id, "video");
    EXPECT_EQ(video.kind, AdKind::Video);
    EXPECT_DOUBLE_EQ(video.readyAfter, 2.0);
    EXPECT_EQ(video.outcome, ShowResult::Skipped);
    EXPECT_DOUBLE_EQ(video.seconds, 5.5);
    const AdPlacementConfig& banner = config.placements[1];
    EXPECT_EQ(banner.kind, AdKind::Banner);
    EXPECT_EQ(banner.outcome, ShowResult::Finished) << "finished unless the file says otherwise";
    const AdPlacementConfig& rewarded = config.placements[2];
    EXPECT_EQ(rewarded.kind, AdKind::Rewarded);
    // The file gives no readyAfter here, so this is the default: ready without a wait.
    EXPECT_DOUBLE_EQ(rewarded.readyAfter, 0.0);
    EXPECT_EQ(rewarded.outcome, ShowResult::Failed);
}

TEST(AdConfigTest, TheShippedFileNamesTheGameAndItsThreePlacements)
{
    AdConfig config;
    ASSERT_EQ(AdConfigLoader::load((fs::path(findDataDir()) / "ads.json").string(), config), "");
    EXPECT_TRUE(isGameIdentifier(config.gameId)) << config.gameId;
    // Returns the kind as a number so that -1 can mean that the placement is absent, which then
    // fails the comparison like a wrong kind.
    auto kindOf = [&](const std::string& id) {
        for (const auto& p : config.placements)
            if (p.id == id)
                return static_cast<int>(p.kind);
        return -1;
    };
    EXPECT_EQ(kindOf("video"), static_cast<int>(AdKind::Video));
    EXPECT_EQ(kindOf("quibo"), static_cast<int>(AdKind::Banner));
    EXPECT_EQ(kindOf("rewardedVideo"), static_cast<int>(AdKind::Rewarded));
}

// The parameters are raw JSON values with any quotes included, so a number or null can be tried as
// well as strings.
class BadGameIdentifier : public ::testing::TestWithParam<const char*> {};

TEST_P(BadGameIdentifier, IsOneLineNamingTheFileAndTheValueAndTheGameRunsWithoutAds)
{
    const std::string value = GetParam();
    // The value is pasted in unchanged, and the warning is expected to quote it the same way. The
    // rest of the file is valid, so the identifier is the only fault.
    const std::string path =
        writeTemp(std::string(R"({"gameId": )") + value +
                  R"(, "placements": {"rewardedVideo": {"kind": "rewarded", "readyAfter": 0, "seconds": 1}}})");
    Runtime rt;
    // Keeps the expected warning off the test's output; the lines are still collected for the
    // checks below.
    rt.log().setEcho(false);
    // A network is returned even though the file is refused; it has its ads off, so callers need
    // no null check.
    auto ads = AdConfigLoader::openNetwork(rt, path);

    ASSERT_EQ(rt.log().lines().size(), 1u);
    EXPECT_EQ(rt.log().lines()[0].level, Log::Level::Warning);
    EXPECT_EQ(rt.log().lines()[0].text,
              path + ": the game identifier " + value +
                  " is not a seven-digit decimal string; the game runs without ads");
    EXPECT_FALSE(ads->adsOn());
    EXPECT_EQ(AdNetwork::of(rt), ads.get()) << "the behaviours still find a client to talk to";
    // Starting is tried with the network's own identifier and then with the refused text; neither
    // may start it or add a line to the log.
    ads->initialise(ads->gameId(), false);
    ads->initialise(value, false);
    // 120 frames of 1/60 s are 2 s, and the placement has a readyAfter of 0, so it would be ready
    // by now if the ads were on.
    for (int i = 0; i < 120; ++i)
        rt.frame(1.0f / 60.0f);
    EXPECT_FALSE(ads->isReady("rewardedVideo"));
    EXPECT_EQ(rt.log().lines().size(), 1u) << "said once, at start-up";
}

// Too short, too long, a letter inside, empty, and a space before seven digits. The last two are
// of the wrong type: 3876543 has seven digits but is a number, not a string.
INSTANTIATE_TEST_SUITE_P(AdConfig, BadGameIdentifier,
                         ::testing::Values(R"("123456")", R"("12345678")", R"("12a4567")", R"("")",
                                           R"(" 1234567")", "3876543", "null"));

TEST(AdConfigTest, OtherFaultsAreRefusedWithTheirPlace)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are compared in full, so a changed wording in the loader has to be changed here
    // too. In the number overflow case, 71 characters stand before 1e999, so column 76 is its last
    // digit.
    const Case cases[] = {
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "popup", "seconds": 1}}})",
         R"(placement 'video': kind "popup" is not video, banner or rewarded)"},
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "video", "readyAfter": -1, "seconds": 1}}})",
         "placement 'video': readyAfter -1 is not 0 to 3600 seconds"},
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "video"}}})",
         "placement 'video': a video needs \"seconds\", its length"},
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "video", "seconds": 0}}})",
         "placement 'video': seconds 0 is not more than 0 and at most 600 seconds"},
        {R"({"gameId": "3876543", "placements": {"quibo": {"kind": "banner", "seconds": 5}}})",
         "placement 'quibo': a banner has no length (\"seconds\")"},
        {R"({"gameId": "3876543", "placements": {"quibo": {"kind": "banner", "outcome": "skipped"}}})",
         "placement 'quibo': a banner cannot be skipped (outcome finished or failed)"},
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "video", "seconds": 1, "outcome": "done"}}})",
         R"(placement 'video': outcome "done" is not finished, skipped or failed)"},
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "video", "seconds": 1, "lenght": 2}}})",
         "placement 'video': unknown key 'lenght' (expected kind, readyAfter, outcome, seconds)"},
        {R"({"gameId": "3876543", "testMode": true})",
         "top level: unknown key 'testMode' (expected gameId, placements)"},
        {R"({"placements": {}})", "missing \"gameId\", the seven-digit game identifier"},
        {R"([1, 2])", "expected an object {\"gameId\": ..., \"placements\": {...}}"},
        // The same reader as the scenes': a placement or a key given twice is refused, not half-kept.
        {R"({"gameId": "3876543", "placements": {"video": {"kind": "video", "seconds": 1},
                                                 "video": {"kind": "banner"}}})",
         "not valid JSON: the key 'video' appears twice in one object"},
        {R"({"gameId": "3876543", "gameId": "1234567"})", "not valid JSON: the key 'gameId' appears twice in one object"},
        {R"({"gameId": "3876543", "placements": {"v": {"kind": "video", "seconds": 1e999}}})",
         "not valid JSON: line 1, column 76: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        AdConfig config;
        // Set beforehand so that a loader which fills in part of the config before it finds the
        // fault is caught.
        config.gameId = "untouched";
        EXPECT_EQ(AdConfigLoader::loadText(c.text, "data/ads.json", config),
                  std::string("data/ads.json: ") + c.message);
        EXPECT_EQ(config.gameId, "untouched");
    }
}

TEST(AdConfigTest, AMissingOrBrokenFileIsOneLineAndNoAds)
{
    // The first path cannot be opened, and the second file breaks off after a comma; both must end
    // in the same way.
    for (const std::string& path : {std::string("/nonexistent/ads.json"), writeTemp(R"({"gameId": "3876543",)")}) {
        Runtime rt;
        rt.log().setEcho(false);
        auto ads = AdConfigLoader::openNetwork(rt, path);
        ASSERT_EQ(rt.log().lines().size(), 1u);
        // rfind with position 0 only matches at the start, so this checks the prefix and leaves
        // the rest of the wording open.
        EXPECT_EQ(rt.log().lines()[0].text.rfind(path + ": ", 0), 0u) << rt.log().lines()[0].text;
        EXPECT_FALSE(ads->adsOn());
    }
}

}  // namespace
}  // namespace cs::test
