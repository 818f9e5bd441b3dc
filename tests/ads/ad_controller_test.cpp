// AdController: one per scene, and the start-up video and banner shown only
// if they are ready right after it starts the ad client.

#include <gtest/gtest.h>

#include "tests/ads/AdFixture.h"

namespace cs::test {
namespace {

class AdControllerTest : public AdFixture {};

TEST_F(AdControllerTest, ItStartsTheClientWithTheConfiguredIdentifierButNothingIsReadyYetSoNothingIsShownEver)
{
    adopt("Mainmenu", controllerObject());
    frames(1);
    EXPECT_TRUE(ads.started()) << "started with the identifier of the config (1112223), not a built-in one";
    EXPECT_FALSE(ads.videoShowing());
    EXPECT_FALSE(ads.bannerShowing());
    // Three seconds are 180 frames, well past the 0.5 s of the banner and the 1 s of the video, so
    // both are ready here and still neither has been shown.
    seconds(3.0);
    EXPECT_TRUE(ads.isReady("video"));
    EXPECT_FALSE(ads.videoShowing()) << "readiness is asked once and never again";
    EXPECT_FALSE(ads.bannerShowing());
}

// One reload: the wait in seconds before the menu is loaded again, and which ads the new
// controller must then show. At 0.7 s the banner (0.5 s) is ready and the video (1 s) is not, so
// only the banner appears.
struct ReloadCase {
    double reloadAfter;
    bool video;
    bool banner;
};

class ReloadedMenu : public AdFixture, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadedMenu, StartsTheClientAgainAndShowsWhatIsReadyAtThatMoment)
{
    const ReloadCase c = GetParam();
    adopt("Mainmenu", controllerObject());
    frames(1);
    seconds(c.reloadAfter);
    adopt("Mainmenu", controllerObject());
    // Asked before a frame runs, so the new controller must register in its creation hook, and the
    // old one's unloading must not leave the registration empty.
    EXPECT_NE(AdController::registered(), nullptr) << "the unloaded one no longer counts";
    frames(1);
    EXPECT_EQ(ads.videoShowing(), c.video);
    EXPECT_EQ(ads.videoPlacement(), c.video ? "video" : "");
    EXPECT_EQ(ads.bannerShowing(), c.banner);
}

// The banner is ready 0.5 s after the start, the video 1 s after.
INSTANTIATE_TEST_SUITE_P(AdController, ReloadedMenu,
                         ::testing::Values(ReloadCase{0.3, false, false}, ReloadCase{0.7, false, true},
                                           ReloadCase{1.5, true, true}));

TEST_F(AdControllerTest, ASecondControllerInTheSameSceneRemovesItsWholeObject)
{
    // The extra Text shows that the whole object goes, not just its controller.
    auto second = controllerObject("MoreAds");
    second->add<Text>().text = "rides along";
    adopt("Mainmenu", controllerObject("Ads"), std::move(second));
    AdController* first = rt.find("Ads")->get<AdController>();
    EXPECT_EQ(AdController::registered(), first);
    frames(1);
    EXPECT_EQ(rt.find("MoreAds"), nullptr);
    EXPECT_EQ(AdController::registered(), first);
    EXPECT_TRUE(ads.started());
}

TEST_F(AdControllerTest, TheStartUpVideoIsNotRewardedEvenAfterALevel)
{
    // Shown through its content, so no listener hears of its end.
    loadLevel();
    frames(1);
    const int before = rt.store().getInt("TotalCoins");
    // The managers are here so that a reward would be paid if the end of the video were announced
    // to listeners.
    adopt("Mainmenu", controllerObject(), managerObject());
    // The first controller asks too early and shows nothing. After 1.5 s the video is ready, so
    // the controller of the second menu shows it.
    seconds(1.5);
    adopt("Mainmenu", controllerObject(), managerObject());
    frames(1);
    ASSERT_TRUE(ads.videoShowing());
    // The video lasts 3 s, so this runs past its end.
    seconds(3.5);
    EXPECT_FALSE(ads.videoShowing());
    EXPECT_EQ(rt.store().getInt("TotalCoins"), before);
    EXPECT_FALSE(rt.log().contains("Working"));
}

}  // namespace
}  // namespace cs::test
