// Why did it fall: the recent poses of the crates that moved, in a ring of
// fixed memory; the crate whose tipping started the fall and the edge it
// tipped over, found in them; and Watch again playing them at a quarter of
// the speed after a real crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "app/ReplayCode.h"
#include "level/DailyTower.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/core/CanvasPoint.h"
#include "progress/FallCause.h"
#include "progress/FallReplay.h"
#include "progress/PoseRing.h"
#include "tests/scenarios/GameRun.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// A thousand crates all on the move in every frame (a tall tower coming
// down): the ring holds its memory from the start, keeps the newest frames
// whole and forgets the oldest.
TEST(PoseRing, StaysWithinItsMemoryAtAThousandCratesOnTheMove)
{
    PoseRing ring;
    EXPECT_EQ(ring.bytes(), PoseRing::kBytes);
    EXPECT_LE(PoseRing::kBytes, 1310720u) << "1.25 MiB, as the README says";
    constexpr std::uint32_t kCrates = 1000;
    for (std::uint32_t frame = 1; frame <= 600; ++frame) {
        for (std::uint32_t c = 0; c < kCrates; ++c)
            ring.add({frame, c, static_cast<float>(c), static_cast<float>(frame), 0.0f});
        ASSERT_EQ(ring.bytes(), PoseRing::kBytes) << "frame " << frame;
    }
    EXPECT_EQ(ring.size(), PoseRing::kCapacity);
    const std::uint32_t oldest = ring.oldestWholeFrame();
    EXPECT_EQ(oldest, 600 - PoseRing::kCapacity / kCrates + 1) << "the newest frames that fit, whole";
    const auto kept = ring.since(oldest);
    EXPECT_EQ(kept.size(), (600 - oldest + 1) * kCrates);
    EXPECT_EQ(kept.front().frame, oldest);
    EXPECT_EQ(kept.back().frame, 600u);
    EXPECT_EQ(kept.back().crate, kCrates - 1);
}

TEST(PoseRing, HoldsWhatWasAddedInOrderUntilFull)
{
    PoseRing ring(4);
    EXPECT_EQ(ring.oldestWholeFrame(), 0u);
    for (std::uint32_t f = 1; f <= 3; ++f)
        ring.add({f, 7, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(ring.oldestWholeFrame(), 1u);
    EXPECT_EQ(ring.since(2).size(), 2u);
    for (std::uint32_t f = 4; f <= 6; ++f)
        ring.add({f, 7, 0.0f, 0.0f, 0.0f});
    const auto kept = ring.since(0);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.front().frame, 3u);
    EXPECT_EQ(kept.back().frame, 6u);
    EXPECT_EQ(ring.oldestWholeFrame(), 4u) << "frame 3 may have had more poses than the one left";
}

TEST(PoseRing, ClearedBeforeItWasFullItStartsAfreshAndWrapsAsBefore)
{
    PoseRing ring(4);
    for (std::uint32_t f = 1; f <= 2; ++f)
        ring.add({f, 7, 0.0f, 0.0f, 0.0f});
    ring.clear();
    EXPECT_TRUE(ring.since(0).empty());
    for (std::uint32_t f = 10; f <= 15; ++f)
        ring.add({f, 7, 0.0f, 0.0f, 0.0f});
    const auto kept = ring.since(0);
    ASSERT_EQ(kept.size(), 4u);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].frame, 12u + i) << "oldest first, none from before the clear";
    EXPECT_EQ(ring.bytes(), 4 * sizeof(PoseRing::Pose));
}

// Built towers: crates 0..n-1 standing one on another at x 0 from the
// ground (top at 0), and the poses of those that move.
struct Tower {
    std::vector<FallCause::Still> now;
    std::vector<PoseRing::Pose> history;

    explicit Tower(int standing)
    {
        for (int i = 0; i < standing; ++i)
            now.push_back({static_cast<std::uint32_t>(i), 0.0f, 0.5f + static_cast<float>(i), 0.0f});
    }
    // Crate `crate` from (x, y), turning by `turn` a frame from frame
    // `tipsAt` on and dropping a little more each frame after it, to frame
    // `last`; where it ends goes into `now`.
    void tips(std::uint32_t crate, float x, float y, std::uint32_t from, std::uint32_t tipsAt, std::uint32_t last,
              float turn)
    {
        float angle = 0.0f;
        float drop = 0.0f;
        for (std::uint32_t f = from; f <= last; ++f) {
            if (f >= tipsAt) {
                angle += turn;
                drop += 0.004f * static_cast<float>(f - tipsAt);
            }
            history.push_back({f, crate, x + (turn < 0 ? 1 : -1) * drop * 0.3f, y - drop, angle});
        }
        for (auto& s : now)
            if (s.crate == crate)
                s = {crate, history.back().x, history.back().y, history.back().angle};
    }
    void sortByFrame()
    {
        std::stable_sort(history.begin(), history.end(),
                         [](const PoseRing::Pose& a, const PoseRing::Pose& b) { return a.frame < b.frame; });
    }
};

TEST(FallCause, FindsTheCrateWhoseTippingStartedTheFallAndTheEdgeItWentOver)
{
    {
        SCOPED_TRACE("the top crate, landed far to the right, goes over the right corner of the one under it");
        Tower t(5);
        t.now.push_back({5, 0.7f, 5.5f, 0.0f});
        t.tips(5, 0.7f, 5.5f, 10, 20, 80, -0.03f);
        const FallCause c = FallCause::find(t.history, t.now, {});
        ASSERT_TRUE(c.found);
        EXPECT_EQ(c.crate, 5u);
        EXPECT_NEAR(c.frame, 24u, 1u) << "the first frame past the tipping angle";
        EXPECT_FALSE(c.overGround);
        EXPECT_NEAR(c.contactX, 0.5f, 1e-4f);
        EXPECT_NEAR(c.contactY, 5.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("a crate low in the tower goes first, leaning left; the ones above follow later");
        Tower t(6);
        t.tips(2, -0.3f, 2.5f, 1, 30, 120, 0.02f);
        for (std::uint32_t above = 3; above < 6; ++above)
            t.tips(above, -0.3f, 0.5f + static_cast<float>(above), 1, 40 + above, 120, 0.03f);
        t.sortByFrame();
        const FallCause c = FallCause::find(t.history, t.now, {});
        ASSERT_TRUE(c.found);
        EXPECT_EQ(c.crate, 2u);
        EXPECT_NEAR(c.contactX, -0.5f, 1e-4f) << "the left end of what held it up";
        EXPECT_NEAR(c.contactY, 2.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("one alone hanging over the ground's right end tips over that end");
        Tower t(0);
        t.now.push_back({0, 2.3f, 0.5f, 0.0f});
        t.tips(0, 2.3f, 0.5f, 1, 5, 90, -0.04f);
        const FallCause c = FallCause::find(t.history, t.now, {0.0f, -2.5f, 2.5f});
        ASSERT_TRUE(c.found);
        EXPECT_TRUE(c.overGround);
        EXPECT_NEAR(c.contactX, 2.5f, 1e-4f);
        EXPECT_NEAR(c.contactY, 0.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("a crate that turns a little and settles tilted, and one that drops straight: no cause");
        Tower t(3);
        for (std::uint32_t f = 1; f <= 30; ++f)
            t.history.push_back({f, 2, 0.0f, 2.5f, 0.005f * static_cast<float>(f)});
        for (std::uint32_t f = 1; f <= 30; ++f)
            t.history.push_back({f, 9, 3.0f, 9.0f - 0.3f * static_cast<float>(f), 0.0f});
        t.sortByFrame();
        EXPECT_FALSE(FallCause::find(t.history, t.now, {}).found);
    }
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bot's endless tower, one crate dropped early onto its top: it tips over
// and the run ends. Watch again at frame 2300, Save at 2400.
Options crashingTower(const std::string& dir, long frames)
{
    Options o;
    o.scene = "Endless";
    o.headless = true;
    o.autoplay = true;
    o.seed = 4;
    o.dataDir = dir;
    o.tapFrames = {1102};
    o.presses = {{2300, "Canvas/GameOver/WatchAgain"}, {2400, "Canvas/FallWatch/Save"}};
    o.frames = frames;
    return o;
}

// The crashing tower, with Watch again pressed at frame 2300, Save at 2400
// and Back at 3300.
class WatchedAgain : public ::testing::Test {
protected:
    static Options options(const std::string& dir)
    {
        Options o = crashingTower(dir, 3320);
        o.presses.push_back({3300, "Canvas/FallWatch/Back"});
        return o;
    }
    void SetUp() override
    {
        ASSERT_EQ(game.setUp(), "");
        ASSERT_EQ(game.start(), 0);
        game.runtime().log().setEcho(false);
    }
    void TearDown() override
    {
        game.finish();
        resetGameRunWideValues();
    }
    void run(long to)
    {
        while (rt.frameCount() < to)
            game.frame();
    }

    const std::string dir = test::ShippedGame::freshDataDir();
    bool reset = (resetGameRunWideValues(), true);  // before the game is made, as a new program starts
    Game game{options(dir)};
    Runtime& rt = game.runtime();
};

// Watch again plays the fall with its marks on sprites in the crates'
// places; Back gives the crates and the crash panel back; Save keeps a code.
TEST_F(WatchedAgain, RingsTheTippingCrateAndBackRestoresTheScene)
{
    auto visibleCrates = [this] {
        int n = 0;
        rt.forEachLive([&](GameObject& g) { n += g.tag() == "Box" && g.isVisible() ? 1 : 0; });
        return n;
    };
    run(2299);
    ASSERT_TRUE(GameManager::gameover);
    const int crates = visibleCrates();
    ASSERT_GT(crates, 5);
    const FallReplay* fall = rt.find("Fall")->get<FallReplay>();
    EXPECT_GT(fall->ring().size(), 0u);
    EXPECT_LT(fall->ring().size(), 4000u) << "a settled tower adds no poses";

    run(2301);
    EXPECT_FALSE(rt.find("Canvas/GameOver")->isVisible());
    EXPECT_TRUE(rt.find("Canvas/FallWatch")->isVisible());
    EXPECT_TRUE(rt.find("Canvas/FallWatch/Save")->isVisible()) << "the player's own fall can be saved";
    EXPECT_EQ(visibleCrates(), 0) << "sprites play the crates meanwhile";
    const auto caption = [this] { return rt.find("Canvas/FallWatch/Caption")->get<Text>()->text; };
    EXPECT_NE(caption().find("Watch the ringed crate"), std::string::npos) << caption();
    run(3290);
    EXPECT_NE(caption().find("tipped over the red edge below it"), std::string::npos) << caption();

    const std::string saved = fileText(dir + "/fall-Endless-" + DailyTower::day + ".txt");
    EXPECT_NE(saved.find("The fall starts at 0:1"), std::string::npos) << saved;  // frame 1147 of the run
    EXPECT_NE(saved.find("\nCS2."), std::string::npos) << saved;

    run(3310);
    EXPECT_TRUE(rt.find("Canvas/GameOver")->isVisible());
    EXPECT_FALSE(rt.find("Canvas/FallWatch")->isVisible());
    EXPECT_EQ(visibleCrates(), crates);
}

// The crate that tipped was swinging on the hook when the look back began:
// it swings there again (its pose was kept while game code moved it), shows
// below the HUD however high it hung (the view widens for it), and the view
// is as it was once Back is pressed.
TEST_F(WatchedAgain, SwingsTheHeldCrateInViewAndGivesTheViewBack)
{
    run(2299);
    const Camera* camera = rt.mainCamera();
    ASSERT_NE(camera, nullptr);
    const float sizeBefore = camera->size;
    const float yBefore = camera->owner()->position().y;
    const float playTop = rt.find("Fall")->get<FallReplay>()->playTop;

    // The ring round the tipping crate, while it is shown.
    auto ring = [this]() -> const GameObject* {
        const GameObject* found = nullptr;
        rt.forEachLive([&](GameObject& g) {
            if (g.name() == "TipMark" && g.isVisible())
                found = &g;
        });
        return found;
    };
    std::vector<float> xsWhileHung;
    float hungAt = 0.0f;
    float lowestCanvasY = 1e9f;
    while (rt.frameCount() < 3290) {
        game.frame();
        const GameObject* mark = ring();
        if (mark == nullptr)
            continue;
        const Vec2 at = canvasPointOf(rt, mark->position());
        lowestCanvasY = std::min(lowestCanvasY, at.y);
        if (xsWhileHung.empty())
            hungAt = mark->position().y;
        if (std::fabs(mark->position().y - hungAt) < 1e-4f)
            xsWhileHung.push_back(mark->position().x);
    }
    ASSERT_FALSE(xsWhileHung.empty()) << "the tipping crate is ringed";
    const auto [left, right] = std::minmax_element(xsWhileHung.begin(), xsWhileHung.end());
    EXPECT_GT(*right - *left, 0.2f) << "it swings before it drops, not hangs at the point of release";
    EXPECT_GE(lowestCanvasY, playTop - 1.0f) << "its ring shows below the HUD";
    EXPECT_GT(camera->size, sizeBefore) << "the view widened for the crate on the hook";

    run(3310);
    EXPECT_TRUE(rt.find("Canvas/GameOver")->isVisible());
    EXPECT_FLOAT_EQ(camera->size, sizeBefore);
    EXPECT_FLOAT_EQ(camera->owner()->position().y, yBefore);
}

// The crashing tower's fall, saved from its look back: the code, and the
// first frame of the run that look back showed.
struct SavedFall {
    std::string code;
    long shownFirst = -1;
};

SavedFall saveAFall()
{
    const std::string dir = test::ShippedGame::freshDataDir();
    SavedFall saved;
    resetGameRunWideValues();
    Game game(crashingTower(dir, 2410));
    EXPECT_EQ(game.setUp(), "");
    EXPECT_EQ(game.start(), 0);
    game.runtime().log().setEcho(false);
    const FallReplay* fall = game.runtime().find("Fall")->get<FallReplay>();
    while (saved.shownFirst < 0 && game.frame())
        saved.shownFirst = fall->shownFrame();
    while (game.frame()) {
    }
    game.finish();
    resetGameRunWideValues();
    saved.code = ReplayCode::codeIn(fileText(dir + "/fall-Endless-" + DailyTower::day + ".txt"));
    return saved;
}

// Save on the look back of a real crash keeps a code that opens at the fall.
// Watched, it plays its run through unseen to the report it carries, then
// shows that look back from the frame it opens at, with the marks found
// again where it is watched; headless it prints the run's report.
TEST(FallReplay, ASavedFallIsACodeThatOpensAtTheFall)
{
    const SavedFall fallen = saveAFall();
    ASSERT_GT(fallen.shownFirst, 0) << "Watch again played";
    const std::string& saved = fallen.code;
    Replay run;
    std::string report;
    ASSERT_EQ(ReplayCode::read(saved, run, report), "") << saved;
    EXPECT_EQ(run.opensAt, fallen.shownFirst) << "the code opens where the look back began";
    EXPECT_EQ(run.frames, 2400) << "the run up to Save";

    const test::GameOutcome watched = test::runGame(test::watching(saved));
    EXPECT_EQ(watched.code, 0) << watched.err;
    EXPECT_EQ(watched.out, report + "\n");

    // From the menu's Watch, as a player who was sent the code.
    test::GameOnTheMenu menu(test::ShippedGame::freshDataDir());
    Game& game = menu.game;
    Runtime& rt = game.runtime();
    ASSERT_TRUE(game.frame());
    ASSERT_EQ(rt.watchCode(saved), "");
    int pictures = 0;
    do {
        ASSERT_TRUE(game.frame());
        ++pictures;
    } while (game.catchingUp());
    EXPECT_LT(pictures, 200) << "catching up takes many frames to a picture";
    EXPECT_EQ(game.lastWatchEnd(), Game::WatchEnd::AsRecorded);
    const FallReplay* fall = rt.find("Fall")->get<FallReplay>();
    EXPECT_EQ(fall->shownFrame(), run.opensAt) << "the first picture after catching up is the fall's first";
    const auto caption = [&rt] { return rt.find("Canvas/FallWatch/Caption")->get<Text>()->text; };
    EXPECT_NE(caption().find("Watch the ringed crate"), std::string::npos) << caption();
    while (!fall->playedThrough())
        ASSERT_TRUE(game.frame());
    EXPECT_NE(caption().find("tipped over the red edge below it"), std::string::npos) << caption();
    for (int i = 0; i < 400 && rt.activeSceneName() != "Mainmenu"; ++i)
        ASSERT_TRUE(game.frame());
    EXPECT_EQ(rt.activeSceneName(), "Mainmenu") << "the menu comes back after the fall";
    game.finish();
}

// A saved fall watched from the menu: its panel has Back alone, centred (the
// watcher already holds the code Save would make). A tap on the scene only
// speeds the look back on; a press on Back leaves the watch as its end does,
// for the menu, with the player's own save as it was.
TEST(FallReplay, BackOnAWatchedSavedFallLeavesForTheMenu)
{
    const SavedFall fallen = saveAFall();
    Replay run;
    std::string report;
    ASSERT_EQ(ReplayCode::read(fallen.code, run, report), "");
    // The code is handed over after frame 1 and plays from frame 2: its
    // last frame is frame 1 + its length, and the look back follows.
    const long end = 1 + run.frames;
    Options o = test::GameOnTheMenu::optionsFor(test::ShippedGame::freshDataDir());
    o.tapFrames = {end + 30};
    o.presses = {{end + 90, "Canvas/FallWatch/Back"}};
    test::GameOnTheMenu menu(o);
    Game& game = menu.game;
    Runtime& rt = game.runtime();
    const std::string playerSave = rt.store().path();
    const int coins = rt.store().getStoredInt(SavedProgress::kTotalCoins);
    ASSERT_TRUE(game.frame());
    ASSERT_EQ(rt.watchCode(fallen.code), "");
    while (game.catchingUp() || rt.activeSceneName() != "Endless")
        ASSERT_TRUE(game.frame());
    ASSERT_EQ(game.lastWatchEnd(), Game::WatchEnd::AsRecorded);
    const FallReplay* fall = rt.find("Fall")->get<FallReplay>();
    ASSERT_GE(fall->shownFrame(), 0);
    EXPECT_NE(rt.store().path(), playerSave) << "the watch plays on a store of its own";

    EXPECT_FALSE(rt.find("Canvas/FallWatch/Save")->isVisible());
    const GameObject* back = rt.find("Canvas/FallWatch/Back");
    EXPECT_TRUE(back->isVisible());
    EXPECT_FLOAT_EQ(back->position().x, rt.find("Canvas/FallWatch")->position().x) << "Back stands alone, centred";

    while (rt.frameCount() < end + 60)
        ASSERT_TRUE(game.frame());
    EXPECT_EQ(rt.activeSceneName(), "Endless") << "a tap on the scene does not end the watch";
    EXPECT_GE(fall->shownFrame(), 0);
    EXPECT_FALSE(fall->playedThrough());

    for (int i = 0; i < 60 && rt.activeSceneName() != "Mainmenu"; ++i)
        ASSERT_TRUE(game.frame());
    EXPECT_EQ(rt.activeSceneName(), "Mainmenu") << "Back on the fall's panel";
    EXPECT_EQ(rt.store().path(), playerSave);
    EXPECT_EQ(rt.store().getStoredInt(SavedProgress::kTotalCoins), coins);
    EXPECT_EQ(game.watchLine(), "") << "no strip over the menu";
    game.finish();
}

}  // namespace
}  // namespace cs
