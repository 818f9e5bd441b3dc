// The rewarded video as a screen offers it: a RewardedAdsButton that shows it
// and an AdManager that pays 50 coins for every ad that ends finished.

#include <gtest/gtest.h>

#include "level/SavedProgress.h"
#include "platform/data/SceneLoader.h"
#include "shop/Shop.h"
#include "tests/ads/AdFixture.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

class RewardedVideoTest : public AdFixture {
protected:
    int stored() { return rt.store().getInt(SavedProgress::kTotalCoins); }

    // A level (so a manager has registered) with the button and one manager added.
    void levelWithRewardedVideo()
    {
        // Set before the level loads, so that the level starts from a balance of 100.
        rt.store().setInt(SavedProgress::kTotalCoins, 100);
        loadLevel();
        addLive(managerObject());
        addLive(rewardedButton());
        // The new button starts the ad client in this frame, and the ready times of the placements
        // count from there.
        frames(1);
    }
    // The rewarded video needs 2 s from the start of the client. Call this after the frame in
    // which the button has started it.
    void waitUntilReady() { seconds(2.0); }
};

// How an ad ends and what must follow: the coins added to the balance of 100, how often the log
// holds "Working" and "Failed", and the number of lines at warning level.
struct EndCase {
    const char* name;
    ShowResult result;
    int coinsAdded;
    int working;
    int failed;
    int warnings;
};

class RewardedVideoEnd : public RewardedVideoTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RewardedVideoEnd, PaysAndLogsByTheResult)
{
    const EndCase& c = GetParam();
    levelWithRewardedVideo();
    ads.setOutcome(c.result);
    waitUntilReady();
    // Cleared after the wait, so the counts below cover only the tap and the video, not the
    // loading of the level.
    rt.log().clear();
    tapOn("Rewarded");
    // The rewarded video of the test network lasts 4 s, so its end falls within this wait.
    seconds(4.0);

    EXPECT_EQ(stored(), 100 + c.coinsAdded);
    // The static total must agree with the store. For Finished both are 150, while the run's own
    // coins, checked last, are 50.
    EXPECT_EQ(GameManager::TotalCoins, 100 + c.coinsAdded);
    EXPECT_EQ(rt.log().count("Working"), c.working);
    EXPECT_EQ(rt.log().count("Failed"), c.failed);
    // Warnings are counted by level and not by text, so an unexpected one fails the test as well.
    int warnings = 0;
    for (const auto& line : rt.log().lines())
        if (line.level == Log::Level::Warning) {
            EXPECT_EQ(line.text, "The add did not finish due to an error.");
            ++warnings;
        }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(manager->Coins, c.coinsAdded) << "the live level counts the reward among its run's coins";
}

INSTANTIATE_TEST_SUITE_P(AdManager, RewardedVideoEnd,
                         ::testing::Values(EndCase{"Finished", ShowResult::Finished, 50, 1, 0, 0},
                                           EndCase{"Skipped", ShowResult::Skipped, 0, 0, 0, 0},
                                           EndCase{"Failed", ShowResult::Failed, 0, 0, 1, 1}),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// Managers do not share a reward: with two of them alive one video pays twice, 100 + 2 * 50 = 200.
// Once the second is destroyed the next video pays once, giving 250.
TEST_F(RewardedVideoTest, EveryLiveManagerPaysItsOwnFifty)
{
    levelWithRewardedVideo();
    GameObject& second = addLive(managerObject("SecondAdManager"));
    // Gives the second manager a frame of its own before any ad is shown.
    frames(1);
    waitUntilReady();
    tapOn("Rewarded");
    seconds(4.0);
    EXPECT_EQ(stored(), 200);
    EXPECT_EQ(rt.log().count("Working"), 2);

    rt.destroy(second);
    // No new wait is needed, because the placement stays ready after it has been shown.
    tapOn("Rewarded");
    seconds(4.0);
    EXPECT_EQ(stored(), 250) << "a destroyed manager hears nothing";
}

TEST_F(RewardedVideoTest, AnyFinishedAdIsRewardedWhateverPlacementItNames)
{
    levelWithRewardedVideo();
    auto showsVideo = std::make_unique<GameObject>("WatchVideo");
    showsVideo->setLocalPosition({270, 600, 0});
    // The click is bound as level data would bind it: target object, component, method and
    // argument. The manager must already be in the scene, since its handle is looked up here.
    showsVideo->add<Button>().onClick.push_back(
        {Handle<GameObject>(rt.find("AdManager")), "AdManager", "ShowAd", "video"});
    addLive(std::move(showsVideo));
    // The "video" placement needs only 1 s, so this wait of 2 s covers it too.
    waitUntilReady();
    tapOn("WatchVideo");
    EXPECT_EQ(ads.videoPlacement(), "video") << "the binding's argument names the placement";
    seconds(3.0);
    EXPECT_EQ(stored(), 150);
    EXPECT_EQ(rt.log().count("Working"), 1);
}

TEST_F(RewardedVideoTest, AVideoWatchedBeforeAnyLevelPaysAndSoDoesOneAfterALevelIsLeft)
{
    // The balance goes from 10 to 60 with the first video and to 110 with the second. The log is
    // not cleared in between, so "Working" ends at 2.
    rt.store().setInt(SavedProgress::kTotalCoins, 10);
    adopt("Mainmenu", managerObject(), rewardedButton());
    frames(1);
    waitUntilReady();
    tapOn("Rewarded");
    seconds(4.0);
    EXPECT_EQ(stored(), 60) << "no level manager has registered yet";
    EXPECT_EQ(Shop::Totalc, 60) << "the shop's copy follows";
    EXPECT_EQ(rt.log().count("Working"), 1);

    // Loading a level and leaving it for the menu checks that a level manager which is gone does
    // not stop the payment.
    loadLevel();
    frames(1);
    adopt("Mainmenu", managerObject(), rewardedButton());
    frames(1);
    // Tapped without waiting: the ad client has kept running across the scene changes, so the
    // video is still ready.
    tapOn("Rewarded");
    seconds(4.0);
    EXPECT_EQ(stored(), 110);
    EXPECT_EQ(rt.log().count("Working"), 2);
}

TEST_F(RewardedVideoTest, TheButtonFollowsReadinessOfItsOwnPlacementOnlyAndNeverGoesBack)
{
    levelWithRewardedVideo();
    EXPECT_FALSE(button("Rewarded").interactable) << "the client was not running before this button started it";
    // One second is enough for "video" (1 s) but not for "rewardedVideo" (2 s), which tells apart
    // a button that follows its own placement from one that reacts to any.
    seconds(1.0);
    EXPECT_TRUE(ads.isReady("video"));
    EXPECT_FALSE(button("Rewarded").interactable) << "another placement's readiness";
    seconds(1.0);
    EXPECT_TRUE(button("Rewarded").interactable);

    tapOn("Rewarded");
    EXPECT_EQ(ads.videoPlacement(), "rewardedVideo");
    seconds(4.0);
    // Showing the video does not grey the button again once it has ended.
    EXPECT_TRUE(button("Rewarded").interactable);
}

TEST_F(RewardedVideoTest, AButtonOfALaterScreenIsPressableAtOnceWhenItsPlacementIsAlreadyReady)
{
    levelWithRewardedVideo();
    waitUntilReady();
    adopt("Mainmenu", managerObject(), rewardedButton());
    // The placement became ready before this button existed, so the button cannot count on hearing
    // of it and has to ask for the state itself.
    frames(1);
    EXPECT_TRUE(button("Rewarded").interactable);
}

TEST_F(RewardedVideoTest, AButtonOfAnotherPlacementShowsThatOne)
{
    levelWithRewardedVideo();
    // Centred at y 600 and 80 high, this button spans 560 to 640, clear of the other one at 780 to
    // 860, so a tap reaches just one of them.
    addLive(rewardedButton("VideoButton", {270, 600}, "video"));
    frames(1);
    EXPECT_FALSE(button("VideoButton").interactable);
    seconds(1.0);
    EXPECT_TRUE(button("VideoButton").interactable);
    EXPECT_FALSE(button("Rewarded").interactable);
    tapOn("VideoButton");
    EXPECT_EQ(ads.videoPlacement(), "video");
}

// A greyed "+50 coins" says why: its label reads "Loading…" until the video
// is ready, then what the screen's data wrote; a screen opened once the video
// is ready shows "+50 coins" from its first frame.
TEST(RewardedVideoButton, SaysItIsLoadingUntilTheVideoIsReady)
{
    // The escape is the single ellipsis character, not three full stops.
    const std::string loading = "Loading\u2026";
    for (const char* scene : {"Mainmenu", "Shop"}) {
        SCOPED_TRACE(scene);
        ShippedGame game(scene);
        const std::string path = "Canvas/RewardedVideo";
        // Both lambdas look the objects up on each call, because the scene is loaded again below
        // and a kept pointer would refer to the old one.
        auto label = [&] { return game.rt().find(path + "/Label")->get<Text>()->text; };
        auto pressable = [&] { return game.rt().find(path)->get<Button>()->interactable; };
        game.frames(1);
        EXPECT_FALSE(pressable());
        EXPECT_EQ(label(), loading);
        // 182 frames: 180 for the three seconds and two to spare.
        game.frames(60 * 3 + 2);  // the shipped rewarded video is ready 3 s after the start
        EXPECT_TRUE(pressable());
        EXPECT_EQ(label(), "+50 coins");
        ASSERT_EQ(game.rt().loadSceneNow(scene), "");
        game.frames(1);
        EXPECT_TRUE(pressable());
        EXPECT_EQ(label(), "+50 coins") << "ready already when the screen opens";
    }
}

TEST_F(RewardedVideoTest, TheButtonComesWithAButtonComponentFromLevelData)
{
    // The loader can build components by their "kind" only after the game's classes are
    // registered.
    registerGameClasses();
    // The data names the ad button alone, then followed by a Button with its own size. Either way
    // the object must end with exactly one Button, neither missing nor doubled. No placement is
    // given, so the default is checked too.
    for (const char* components : {R"([{"kind": "RewardedAdsButton"}])",
                                   R"([{"kind": "RewardedAdsButton"}, {"kind": "Button", "size": [300, 70]}])"}) {
        const std::string text = std::string(R"({"scene": "Menu", "objects": [{"name": "Rewarded", "components": )") +
                                 components + "}]}";
        LoadedScene scene;
        ASSERT_EQ(SceneLoader::loadSceneText(text, "Menu.json", "Menu", rt.templates(), scene), "");
        const GameObject& o = *scene.objects->child("Rewarded");
        EXPECT_EQ(o.getAll<Button>().size(), 1u) << components;
        EXPECT_EQ(o.get<RewardedAdsButton>()->myPlacementId, "rewardedVideo");
    }
}

}  // namespace
}  // namespace cs::test
