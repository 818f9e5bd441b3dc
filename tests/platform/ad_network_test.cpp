// The local ad network on its own: readiness, starting, shows and their ends,
// delivery to live listeners only, the content road, and the taps a video takes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adnet/AdLayout.h"
#include "platform/adnet/AdNetwork.h"
#include "platform/core/Runtime.h"
#include "tests/ads/AdProbe.h"

namespace cs::test {
namespace {

using Lines = std::vector<std::string>;

// The frame counts in these tests rest on this step: 30 frames are half a second, 60 a whole one.
constexpr float kFrame = 1.0f / 60.0f;

// A runtime with our test network (or one with ads off) and a scene of two
// listening probes; the first is added as a listener.
struct Rig {
    // Without a config the network is built by the constructor that takes only the runtime, which
    // gives one with its ads off. The initialiser may use rt because it is declared before ads.
    explicit Rig(std::optional<AdConfig> config = testAdConfig())
        : ads(config ? std::make_unique<AdNetwork>(rt, *config) : std::make_unique<AdNetwork>(rt))
    {
        rt.log().setEcho(false);
        auto root = std::make_unique<GameObject>("Scene");
        root->addChild("Listener").add<AdProbe>();
        root->addChild("Other").add<AdProbe>();
        // The scene must be adopted before the listener is added, since probe() finds the object
        // by name in the running scene. "Other" listens only once a test adds it.
        rt.adoptScene("Menu", std::move(root));
        ads->addListener(probe());
    }

    // Looked up anew on each call and dereferenced unchecked, so it must not be called for an
    // object that has been destroyed or has left with its scene.
    AdProbe& probe(const std::string& name = "Listener") { return *rt.find(name)->get<AdProbe>(); }
    void frames(int n, const InputSnapshot& in = {})
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame, in);
    }

    Runtime rt;
    // Declared after the runtime it was built on, so it is destroyed first.
    std::unique_ptr<AdNetwork> ads;
};

class AdNetworkTest : public ::testing::Test {
protected:
    AdProbe& probe(const std::string& name = "Listener") { return rig.probe(name); }
    void frames(int n, const InputSnapshot& in = {}) { rig.frames(n, in); }
    // Rounds up to whole frames. The small subtraction keeps a product just above a whole number
    // from costing an extra frame: 4.0 gives 239.999999, which rounds up to 240.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0 - 1e-6))); }
    // Started, with every placement ready.
    void startAndWait()
    {
        ads.initialise("1112223", false);
        seconds(2.0);
        // Drops the "ready" lines, so that a test compares only what its own shows cause.
        probe().heard.clear();
    }

    // Must stay above the two references, which are bound to its members during construction.
    Rig rig;
    Runtime& rt = rig.rt;
    AdNetwork& ads = *rig.ads;
};

TEST_F(AdNetworkTest, NothingIsReadyRightAfterStartingAndEachPlacementIsAnnouncedOnceOnTime)
{
    // Time that passes before the start must not count towards readiness; the waits are measured
    // from initialise.
    seconds(3.0);
    EXPECT_TRUE(probe().heard.empty()) << "nothing is ready before the network is started";

    ads.initialise("1112223", false);
    EXPECT_FALSE(ads.isReady("quibo"));
    EXPECT_FALSE(ads.isReady("video"));
    // 29 frames stop just short of the banner's 0.5 s, and the next one completes it.
    frames(29);
    EXPECT_TRUE(probe().heard.empty());
    frames(1);  // 0.5 s
    EXPECT_EQ(probe().heard, Lines{"ready quibo"});
    EXPECT_TRUE(ads.isReady("quibo"));
    EXPECT_FALSE(ads.isReady("video"));
    frames(30);  // 1 s
    EXPECT_EQ(probe().heard, (Lines{"ready quibo", "ready video"}));
    seconds(5.0);
    EXPECT_EQ(probe().heard, (Lines{"ready quibo", "ready video", "ready rewardedVideo"}));
    EXPECT_FALSE(ads.isReady("nosuchplacement"));
}

TEST_F(AdNetworkTest, StartingAgainWithTheSameIdentifierRestartsNoTimerAndDoublesNoListener)
{
    ads.initialise("1112223", false);
    // 54 and 6 frames make 60, which is 1 s from the first start. Had the second start reset the
    // timers, only 0.1 s would have passed and the video would not be ready.
    frames(54);  // 0.9 s
    ads.initialise("1112223", false);
    // The probe is already a listener; if it were entered twice, each line below would appear
    // twice.
    ads.addListener(probe());
    frames(6);  // 1 s after the first start
    EXPECT_TRUE(ads.isReady("video"));
    EXPECT_EQ(probe().heard, (Lines{"ready quibo", "ready video"}));
}

TEST_F(AdNetworkTest, AnotherIdentifierStartsNothingAndSaysSo)
{
    ads.initialise("3876543", false);
    seconds(3.0);
    EXPECT_FALSE(ads.started());
    EXPECT_FALSE(ads.isReady("quibo"));
    const std::string line = "ad network: game identifier \"3876543\" is not this game's; not started";
    // The same text goes to the listener with "error " in front and to the log without it, once.
    EXPECT_EQ(probe().heard, Lines{"error " + line});
    EXPECT_EQ(rt.log().count(line), 1);
}

// One way a rewarded show can end. An empty atTheEnd means that the show is over in its first
// frame and nothing may follow.
struct OutcomeCase {
    const char* name;
    std::optional<ShowResult> configured;  // the placement's outcome in the config
    std::optional<ShowResult> forced;      // --ad-outcome
    Lines atOnce;                          // heard in the frame of the show
    Lines atTheEnd;                        // heard once the 4 s have passed
};

class ShowOutcome : public AdNetworkTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ShowOutcome, EndsAsTheConfigOrTheFlagSays)
{
    const OutcomeCase& c = GetParam();
    AdConfig config = testAdConfig();
    // Index 2 has to be the rewardedVideo placement, the one shown below.
    if (c.configured)
        config.placements[2].outcome = *c.configured;
    // The fixture's own rig is already built with the unchanged config, so a second one is needed
    // here.
    Rig r(config);
    if (c.forced)
        r.ads->setOutcome(*c.forced);
    r.ads->initialise("1112223", false);
    r.frames(120);
    r.probe().heard.clear();

    r.ads->show("rewardedVideo");
    r.frames(1);
    EXPECT_EQ(r.probe().heard, c.atOnce);
    // 1 + 238 frames leave the show one frame short of 4 s; the single frame after that makes 240
    // and brings the end.
    r.frames(4 * 60 - 2);
    EXPECT_EQ(r.probe().heard, c.atOnce) << "nothing more before the video's length has passed";
    r.frames(1);
    Lines all = c.atOnce;
    all.insert(all.end(), c.atTheEnd.begin(), c.atTheEnd.end());
    EXPECT_EQ(r.probe().heard, all);
    EXPECT_FALSE(r.ads->videoShowing());
}

// A failed show reports this in place of a "started" line; the "finished ... failed" line still
// follows.
const std::string kFailedLine = "error placement 'rewardedVideo' could not be played";

INSTANTIATE_TEST_SUITE_P(
    AdNetwork, ShowOutcome,
    ::testing::Values(
        OutcomeCase{"Finished", std::nullopt, std::nullopt, {"started rewardedVideo"},
                    {"finished rewardedVideo finished"}},
        OutcomeCase{"SkippedByConfig", ShowResult::Skipped, std::nullopt,
                    {"started rewardedVideo", "finished rewardedVideo skipped"}, {}},
        OutcomeCase{"FailedByConfig", ShowResult::Failed, std::nullopt,
                    {kFailedLine, "finished rewardedVideo failed"}, {}},
        OutcomeCase{"FlagOverridesConfigToSkipped", ShowResult::Finished, ShowResult::Skipped,
                    {"started rewardedVideo", "finished rewardedVideo skipped"}, {}},
        OutcomeCase{"FlagOverridesConfigToFailed", ShowResult::Finished, ShowResult::Failed,
                    {kFailedLine, "finished rewardedVideo failed"}, {}},
        OutcomeCase{"FlagOverridesConfigToFinished", ShowResult::Failed, ShowResult::Finished,
                    {"started rewardedVideo"}, {"finished rewardedVideo finished"}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& p) { return std::string(p.param.name); });

TEST_F(AdNetworkTest, ShowsThatCannotHappenEndFailedWithTheReason)
{
    struct Case {
        const char* placement;
        bool start;
        double wait;
        const char* reason;
    };
    // The second case waits 0.5 s, half of what the video needs to become ready. The other two
    // wait 2 s, so that time is not the reason they fail.
    const Case cases[] = {
        {"video", false, 2.0, "the ad network has not been started"},
        {"video", true, 0.5, "placement 'video' is not ready"},
        {"popup", true, 2.0, "there is no placement 'popup'"},
    };
    for (const Case& c : cases) {
        // A new rig per case, because a network started by one case would spoil the one that needs
        // it unstarted.
        Rig r;
        if (c.start)
            r.ads->initialise("1112223", false);
        r.frames(static_cast<int>(c.wait * 60));
        r.probe().heard.clear();
        r.ads->show(c.placement);
        r.frames(1);
        // Even a show that never began ends with a "finished" line, so code waiting for the end is
        // not left hanging.
        EXPECT_EQ(r.probe().heard, (Lines{std::string("error ") + c.reason,
                                          std::string("finished ") + c.placement + " failed"}))
            << c.reason;
        EXPECT_FALSE(r.ads->videoShowing());
    }
}

TEST_F(AdNetworkTest, ASecondVideoWhileOneIsPlayingFailsAndTheFirstPlaysOn)
{
    startAndWait();
    ads.show("rewardedVideo");
    // Requested before a frame has run, so the first video must count as playing from the call
    // itself and not from its "started" line.
    ads.show("video");
    frames(1);
    EXPECT_EQ(probe().heard, (Lines{"started rewardedVideo",
                                    "error placement 'video' must wait: 'rewardedVideo' is playing",
                                    "finished video failed"}));
    EXPECT_EQ(ads.videoPlacement(), "rewardedVideo");
}

TEST_F(AdNetworkTest, WithAdsOffNothingIsEverReadyAndAShowFails)
{
    Rig off(std::nullopt);
    off.ads->initialise("", false);
    // 180 frames are 3 s, in which neither a "ready" line nor an error may come; the first error
    // is the answer to the show.
    off.frames(180);
    EXPECT_TRUE(off.probe().heard.empty());
    off.ads->show("rewardedVideo");
    off.frames(1);
    EXPECT_EQ(off.probe().heard, (Lines{"error ads are off", "finished rewardedVideo failed"}));
}

TEST_F(AdNetworkTest, ADestroyedListenerHearsNothingEvenInTheFrameItIsDestroyed)
{
    Lines otherHeard;
    // The lines go to a list owned by the test, because the probe itself no longer exists when
    // they are checked.
    probe("Other").journal = &otherHeard;
    ads.addListener(probe("Other"));
    ads.initialise("1112223", false);
    frames(29);
    // Destroyed just before the frame in which the banner becomes ready: the
    // object itself goes only at the end of that frame, after the delivery.
    rt.destroy(*rt.find("Other"));
    frames(1);
    EXPECT_EQ(probe().heard, Lines{"ready quibo"});
    EXPECT_EQ(rt.find("Other"), nullptr);
    seconds(2.0);
    // One "ready" line for each of the three placements, so the remaining listener has missed
    // nothing.
    EXPECT_EQ(probe().heard.size(), 3u);
    EXPECT_TRUE(otherHeard.empty());
}

TEST_F(AdNetworkTest, NoListenerOfAnUnloadedSceneHearsAnything)
{
    Lines oldHeard;
    // Outlives the probe, which goes with its scene when the next one is adopted.
    probe().journal = &oldHeard;
    ads.initialise("1112223", false);
    auto root = std::make_unique<GameObject>("Scene");
    AdProbe& next = root->addChild("Listener").add<AdProbe>();
    rt.adoptScene("Level", std::move(root));
    // The placements become ready in this time, while the only listener added so far has left with
    // the old scene.
    seconds(2.0);
    EXPECT_TRUE(oldHeard.empty());
    EXPECT_TRUE(next.heard.empty()) << "a new listener hears only after it is added";
    ads.addListener(next);
    ads.show("video");
    frames(1);
    EXPECT_EQ(next.heard, Lines{"started video"});
    EXPECT_TRUE(oldHeard.empty());
}

TEST_F(AdNetworkTest, ContentIsThereOnlyWhileReadyAndItsShowsReportToTheirCallbacksOnly)
{
    // Null before the start although the placement exists, and null below for an unknown name
    // although the network has started.
    EXPECT_EQ(ads.getPlacementContent("video"), nullptr);
    startAndWait();
    EXPECT_EQ(ads.getPlacementContent("popup"), nullptr);
    auto content = ads.getPlacementContent("video");
    // The content comes back as a more general type, so the cast tells whether it can be shown.
    // The pointer is valid only as long as content holds the object.
    auto* showable = dynamic_cast<ShowAdPlacementContent*>(content.get());
    ASSERT_NE(showable, nullptr);
    EXPECT_EQ(showable->placementId(), "video");

    Lines callbacks;
    // The lambdas keep a reference to callbacks and run in later frames, so the list must outlive
    // the show.
    showable->show(ShowAdCallbacks{
        [&](const std::string& id) { callbacks.push_back("started " + id); },
        [&](const std::string& id, ShowResult r) { callbacks.push_back("finished " + id + " " + showResultName(r)); }});
    EXPECT_TRUE(callbacks.empty()) << "callbacks come between frames, not from inside show()";
    seconds(3.0);
    EXPECT_EQ(callbacks, (Lines{"started video", "finished video finished"}));
    EXPECT_TRUE(probe().heard.empty());

    // The content is a temporary that is gone before the next frame, yet the banner must still
    // come up. No callbacks are given here, and the listener still hears nothing. Casting to a
    // reference throws if the type is wrong.
    dynamic_cast<ShowAdPlacementContent&>(*ads.getPlacementContent("quibo")).show();
    frames(1);
    EXPECT_TRUE(ads.bannerShowing());
    EXPECT_TRUE(probe().heard.empty());
}

TEST_F(AdNetworkTest, WhileAVideoIsUpNoHookOfTheGameSeesATap)
{
    startAndWait();
    ads.show("video");
    frames(1);
    // A behaviour that starts in the very frame of the tap reads input in its start hook.
    GameObject seed("Probe");
    seed.add<TapProbe>();
    // instantiate puts a copy of the seed into the scene; the reference is to the copy's probe, as
    // the seed itself does not run.
    TapProbe& taps = *rt.instantiate(seed)->get<TapProbe>();
    // The copy starts in this frame, so this tap tests the start hook; the second tap comes when
    // it is already running.
    frames(1, tapAt({270, 500}));
    frames(1, tapAt({270, 500}));
    EXPECT_EQ(taps.seenInStart, 0);
    EXPECT_EQ(taps.seenInUpdate, 0);
    EXPECT_TRUE(ads.videoShowing());
    seconds(3.0);
    EXPECT_FALSE(ads.videoShowing());
    // The same tap now gets through, which shows that the zeros above came from the video and not
    // from a probe that never hears taps.
    frames(1, tapAt({270, 500}));
    EXPECT_EQ(taps.seenInUpdate, 1);
}

TEST_F(AdNetworkTest, OnlyATapThatStartsAndEndsOnSkipSkips)
{
    // The middle of the Skip button, worked out from the layout so that the test follows the
    // button if it moves.
    const Vec2 skip{AdLayout::kSkip.x + AdLayout::kSkip.w / 2, AdLayout::kSkip.y + AdLayout::kSkip.h / 2};
    startAndWait();
    ads.setViewer(AdViewer::Player);
    ads.show("rewardedVideo");
    frames(1);

    frames(1, tapAt({skip.x, skip.y + 200}));  // beside it
    // tapAt presses and releases in one frame. Here the two are split: this frame only presses, on
    // Skip, and the later one only releases, elsewhere.
    InputSnapshot down = tapAt(skip);
    down.released = false;
    down.held = true;
    frames(1, down);
    InputSnapshot upElsewhere = tapAt({270, 600});
    upElsewhere.pressed = false;
    frames(1, upElsewhere);  // pressed on Skip, let go elsewhere
    EXPECT_TRUE(ads.videoShowing());

    frames(1, tapAt(skip));
    EXPECT_FALSE(ads.videoShowing());
    EXPECT_EQ(probe().heard, (Lines{"started rewardedVideo", "finished rewardedVideo skipped"}));
}

TEST_F(AdNetworkTest, ThePlayerDecidesBetweenFinishedAndSkippedButAFailureStillFails)
{
    startAndWait();
    ads.setViewer(AdViewer::Player);
    // For a scripted viewer this outcome would end the show in its first frame, so a show that
    // lasts its 4 s proves that the player's watching decides.
    ads.setOutcome(ShowResult::Skipped);
    ads.show("rewardedVideo");
    seconds(4.0);
    EXPECT_EQ(probe().heard, (Lines{"started rewardedVideo", "finished rewardedVideo finished"}))
        << "watched to the end by the player, whatever the outcome for scripted viewers";

    probe().heard.clear();
    // A failure is the exception: it overrides the player too and comes in the first frame, with
    // no "started" line.
    ads.setOutcome(ShowResult::Failed);
    ads.show("rewardedVideo");
    frames(1);
    EXPECT_EQ(probe().heard, (Lines{kFailedLine, "finished rewardedVideo failed"}));
}

TEST_F(AdNetworkTest, TheCountdownShowsTheWholeSecondsLeft)
{
    startAndWait();
    ads.show("video");
    // The time left is rounded up. One frame into the 3 s about 2.98 s remain, shown as 3; after
    // 60 frames 2 s remain, and after 121 about 0.98 s, shown as 1.
    EXPECT_EQ(ads.secondsLeft(), 3);
    frames(1);
    EXPECT_EQ(ads.secondsLeft(), 3);
    frames(59);
    EXPECT_EQ(ads.secondsLeft(), 2);
    frames(61);
    EXPECT_EQ(ads.secondsLeft(), 1);
}

TEST_F(AdNetworkTest, TheBannerTakesOnlyTapsOnItAndGoesWhenItsSceneIsLeft)
{
    startAndWait();
    GameObject seed("Probe");
    seed.add<TapProbe>();
    TapProbe& taps = *rt.instantiate(seed)->get<TapProbe>();
    ads.show("quibo");
    frames(1);
    EXPECT_TRUE(ads.bannerShowing());
    EXPECT_FALSE(ads.videoShowing());
    EXPECT_EQ(probe().heard, Lines{"started quibo"});

    // 40 units past the banner's y is still on it, so the game sees nothing; the next tap, 10
    // units before that edge, must reach the game.
    frames(1, tapAt({270, AdLayout::kBanner.y + 40}));
    EXPECT_EQ(taps.seenInUpdate, 0);
    frames(1, tapAt({270, AdLayout::kBanner.y - 10}));
    EXPECT_EQ(taps.seenInUpdate, 1);

    // No frame runs between the scene change and the check, so the banner cannot wait for the next
    // update to go.
    rt.adoptScene("Level1", std::make_unique<GameObject>("Scene"));
    EXPECT_FALSE(ads.bannerShowing()) << "not drawn over the next scene, not even for one frame";
}

}  // namespace
}  // namespace cs::test
