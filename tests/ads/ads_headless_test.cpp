// The whole game, headless, on the shipped data: a rewarded video from a
// level's end panel and from the shop pays into the save database, as the
// --ad-outcome flag says; a bad game identifier leaves a game without ads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/core/Components.h"
#include "platform/base/Paths.h"
#include "platform/store/SettingsStore.h"
#include "shop/Shop.h"
#include "tests/ads/AdProbe.h"
#include "tests/scenarios/Keys.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

namespace fs = std::filesystem;

// The shipped data/ads.json: the rewarded video is ready 3 s after the start and lasts 6 s.
constexpr int kUntilReady = 3 * 60 + 2;
constexpr int kVideoFrames = 6 * 60 + 2;

class AdsHeadlessTest : public ::testing::Test {
protected:
    void start(const std::string& scene, const std::string& adOutcome = "")
    {
        game = std::make_unique<ShippedGame>(scene, dataDir, adOutcome);
    }
    Runtime& rt() { return game->rt(); }
    void frames(int n) { game->frames(n); }
    bool press(const std::string& path) { return game->press(path); }
    std::string label(const std::string& path)
    {
        GameObject* o = rt().find(path);
        return o != nullptr && o->get<Text>() ? o->get<Text>()->text : "(no label " + path + ")";
    }
    // The balance as the save database holds it, read through a connection of its own.
    int storedBalance() const
    {
        return SettingsStore((fs::path(dataDir) / "settings.db").string()).getInt(SavedProgress::kTotalCoins);
    }

    std::string dataDir = ShippedGame::freshDataDir();
    std::unique_ptr<ShippedGame> game;
};

struct FlagCase {
    const char* outcome;
    int added;
};

class RewardedVideoFromTheEndPanel : public AdsHeadlessTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RewardedVideoFromTheEndPanel, StoresWhatTheFlagSays)
{
    start("Level1", GetParam().outcome);
    rt().store().setInt(SavedProgress::kTotalCoins, 120);
    frames(1);
    GameManager::instan->GameOver();
    frames(kUntilReady);
    ASSERT_TRUE(press("Canvas/GameOver/RewardedVideo")) << "shown with the panel and ready";
    frames(kVideoFrames);
    EXPECT_FALSE(AdNetwork::of(rt())->videoShowing());
    EXPECT_EQ(storedBalance(), 120 + GetParam().added);
}

INSTANTIATE_TEST_SUITE_P(AdsHeadless, RewardedVideoFromTheEndPanel,
                         ::testing::Values(FlagCase{"finished", 50}, FlagCase{"skipped", 0}, FlagCase{"failed", 0}),
                         [](const ::testing::TestParamInfo<FlagCase>& p) { return std::string(p.param.outcome); });

TEST_F(AdsHeadlessTest, ARewardWhileTheShopIsOpenIsNotLostByTheNextPurchase)
{
    start("Level1");  // a level registers the manager that pays rewards
    rt().store().setInt(SavedProgress::kTotalCoins, 60);
    frames(1);
    ASSERT_EQ(rt().loadSceneNow("Shop"), "");
    frames(1);  // the shop has read the balance: 60
    frames(kUntilReady);
    ASSERT_TRUE(press("Canvas/RewardedVideo"));
    frames(kVideoFrames);
    ASSERT_EQ(storedBalance(), 110);

    ASSERT_TRUE(press("Canvas/Page1/Crate01/Buy"));  // crate 1 costs 50
    EXPECT_EQ(storedBalance(), 60);
    EXPECT_EQ(rt().store().getInt(SavedProgress::crateKey(1)), SavedProgress::Equipped);
}

// A fresh start of the program: no level has been played, and the +50 of the
// menu and of the shop still pays 50, once, on the stored balance.
class RewardedVideoBeforeAnyLevel : public AdsHeadlessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RewardedVideoBeforeAnyLevel, PaysFiftyOnceOnTheStoredBalance)
{
    {
        SettingsStore seed((fs::path(dataDir) / "settings.db").string());
        seed.setInt(SavedProgress::kTotalCoins, 10);
    }
    start(GetParam(), "finished");
    frames(kUntilReady);
    ASSERT_TRUE(press("Canvas/RewardedVideo"));
    frames(kVideoFrames + 60);
    EXPECT_EQ(storedBalance(), 60);
    EXPECT_EQ(Shop::Totalc, 60);
    EXPECT_EQ(GameManager::TotalCoins, 60);
    EXPECT_EQ(rt().log().count("Working"), 1);
    EXPECT_EQ(label("Canvas/Balance/Coins"), "60") << "the balance label shows it";
}

INSTANTIATE_TEST_SUITE_P(AdsHeadless, RewardedVideoBeforeAnyLevel, ::testing::Values("Mainmenu", "Shop"));

// The bot plays Level1, the script presses +50 on the complete panel: with
// --frames the run goes on until the video has paid; without it the bot waits
// for the press and the video before it stops.
class BotAndRewardedVideo : public ::testing::TestWithParam<long> {};

TEST_P(BotAndRewardedVideo, TheRunLastsUntilTheVideoHasPaid)
{
    resetGameRunWideValues();
    Options o;
    o.scene = "Level1";
    o.headless = true;
    o.autoplay = true;
    o.frames = GetParam();
    o.presses = {{1100, "Canvas/LevelComplete/RewardedVideo"}};
    o.report = true;
    o.dataDir = ShippedGame::freshDataDir();
    Game game(o);
    game.runtime().log().setEcho(false);
    ::testing::internal::CaptureStdout();
    const int code = game.run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    resetGameRunWideValues();
    EXPECT_EQ(code, 0);
    if (o.frames > 0) {
        EXPECT_NE(out.find("\"frames\":1500,"), std::string::npos) << out;
    }
    EXPECT_NE(out.find("\"result\":\"complete\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"coins\":65,\"total_coins\":65"), std::string::npos) << "15 + 50: " << out;
}

INSTANTIATE_TEST_SUITE_P(AdsHeadless, BotAndRewardedVideo, ::testing::Values(1500L, -1L),
                         [](const auto& p) { return p.param > 0 ? std::string("ExplicitFrames") : "BotStops"; });

// Keys while a video covers the screen are the video's: Back skips it (as its
// Skip control does), P and Enter do nothing, and none of them reaches the
// screen beneath: no "Quit?" on the menu, no pause in a level, no button of
// an end panel.
struct KeyOverVideo {
    const char* name;
    const char* scene;
    bool endPanel;            // the level has crashed and its panel shows +50
    bool InputSnapshot::*key;
    bool videoEnds;           // the key closes the video
};

void PrintTo(const KeyOverVideo& c, std::ostream* os) { *os << c.name; }

class KeysOverAVideo : public AdsHeadlessTest, public ::testing::WithParamInterface<KeyOverVideo> {};

TEST_P(KeysOverAVideo, AreTheVideosAndNeverReachTheScreenBeneath)
{
    const KeyOverVideo& c = GetParam();
    start(c.scene);
    frames(kUntilReady);
    const bool inLevel = GameManager::instan != nullptr;
    if (c.endPanel) {
        GameManager::instan->GameOver();
        game->waitForCrashPanel();
        frames(2);
    }
    if (!inLevel || c.endPanel)
        ASSERT_TRUE(press(c.endPanel ? "Canvas/GameOver/RewardedVideo" : "Canvas/RewardedVideo"));
    else
        AdNetwork::of(rt())->show("rewardedVideo");  // a video over a level in play
    frames(30);
    ASSERT_TRUE(AdNetwork::of(rt())->videoShowing());
    Handle<GameObject> sceneRoot(rt().find("Canvas"));

    rt().frame(ShippedGame::kFrame, key(c.key));
    frames(2);
    EXPECT_EQ(AdNetwork::of(rt())->videoShowing(), !c.videoEnds);
    EXPECT_FALSE(sceneRoot.empty()) << "the scene beneath was left or reloaded";
    EXPECT_EQ(rt().activeSceneName(), c.scene);
    EXPECT_FALSE(rt().paused()) << "the level beneath paused";
    const GameObject* quit = rt().find("Canvas/Quit");
    EXPECT_FALSE(quit != nullptr && quit->isVisible()) << "the menu beneath asks to quit";
    EXPECT_FALSE(rt().quitRequested());

    frames(kVideoFrames);
    EXPECT_EQ(storedBalance(), c.videoEnds ? 0 : 50) << "a skipped video pays nothing, a watched one 50";
}

INSTANTIATE_TEST_SUITE_P(
    AdsHeadless, KeysOverAVideo,
    ::testing::Values(KeyOverVideo{"BackOnTheMenu", "Mainmenu", false, &InputSnapshot::back, true},
                      KeyOverVideo{"BackInPlay", "Level1", false, &InputSnapshot::back, true},
                      KeyOverVideo{"PauseInPlay", "Level1", false, &InputSnapshot::pauseKey, false},
                      KeyOverVideo{"BackOnAnEndPanel", "Level1", true, &InputSnapshot::back, true},
                      KeyOverVideo{"EnterOnAnEndPanel", "Level1", true, &InputSnapshot::confirm, false}),
    [](const ::testing::TestParamInfo<KeyOverVideo>& p) { return std::string(p.param.name); });

// The warning of a failed video reaches stderr as a line of its own.
TEST(AdsHeadlessRun, AFailedVideosWarningIsAWholeLineOnStderr)
{
    resetGameRunWideValues();
    Options o;
    o.scene = "Mainmenu";
    o.headless = true;
    o.frames = kUntilReady + 30;
    o.presses = {{kUntilReady + 1, "Canvas/RewardedVideo"}};
    o.adOutcome = "failed";
    o.dataDir = ShippedGame::freshDataDir();
    Game game(o);
    ::testing::internal::CaptureStderr();
    const int code = game.run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    resetGameRunWideValues();
    EXPECT_EQ(code, 0);
    EXPECT_NE(err.find("warning: The add did not finish due to an error.\n"), std::string::npos) << err;
}

TEST_F(AdsHeadlessTest, ABadGameIdentifierIsOneLineAndTheGameRunsWithoutAds)
{
    const fs::path data = fs::path(ShippedGame::freshDataDir()) / "data";
    fs::copy(findDataDir(), data, fs::copy_options::recursive);
    std::ofstream(data / "ads.json") << R"({"gameId": "12a4567", "placements": {
        "rewardedVideo": {"kind": "rewarded", "readyAfter": 0, "seconds": 1}}})";
    ::setenv("CRATESTACK_DATA", data.c_str(), 1);
    start("Level1");
    ::unsetenv("CRATESTACK_DATA");
    std::vector<std::string> warnings;  // what the player sees on stderr
    for (const auto& line : rt().log().lines())
        if (line.level == Log::Level::Warning)
            warnings.push_back(line.text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], (data / "ads.json").string() +
                                              ": the game identifier \"12a4567\" is not a seven-digit decimal string; "
                                              "the game runs without ads");

    rt().store().setInt(SavedProgress::kTotalCoins, 120);
    frames(1);
    GameManager::instan->GameOver();
    frames(kUntilReady);
    EXPECT_FALSE(press("Canvas/GameOver/RewardedVideo")) << "never ready, never pressable";
    EXPECT_FALSE(AdNetwork::of(rt())->videoShowing());
    EXPECT_EQ(storedBalance(), 120);
    for (const auto& line : rt().log().lines())
        EXPECT_TRUE(line.level != Log::Level::Warning || line.text == warnings[0])
            << "nothing more is said after start-up: " << line.text;
}

}  // namespace
}  // namespace cs::test
