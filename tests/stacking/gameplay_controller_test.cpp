/*
 * Checks GameplayController first on a small set of objects built in code and copied into the
 * fixture's level, then inside the shipped "Bonus" scene, driven by taps and by a bot. In the
 * first part a test edits the template, place() loads the level and copies the template in, and
 * the next frame runs the start hooks, so whatever start has to see must be set before that frame.
 * GameplayController::instance and the GameManager flags are static and outlive a level, which is
 * why the fixtures clear the instance around each test and loops that place a controller per case
 * reset the run-wide values first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "level/Checkpoint.h"
#include "platform/core/ClassRegistry.h"
#include "platform/base/Random.h"
#include "stacking/GameplayController.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

// Indexed by the drawn value: a draw of 0 logs "default", a draw of 2 logs "Case 2".
constexpr std::array<const char*, 4> kDrawLines{"default", "Case 1", "Case 2", "Case 3"};

// A tick count from which a fresh generator, as the controller makes one at
// its start, draws `value` from 0 to 3.
std::uint64_t ticksDrawing(int value)
{
    // Zero is left out of the search, because it is what the function returns when no tick count
    // fits.
    for (std::uint64_t ticks = 1; ticks < 10000; ++ticks) {
        Random draw(ticks);
        if (draw.range(0, 4) == value)
            return ticks;
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value still has
    // to be returned.
    ADD_FAILURE() << "no tick count draws " << value;
    return 0;
}

// A level with a manager and its crates, plus the controller's own objects:
// a switched-off spawner on a rig away from the level's spawn point, the two
// labels, the coin sound, the gem and the two crate objects. Tests change the
// template, then place() copies it into the loaded level.
class GameplayControllerTest : public LevelFixture {
protected:
    // Inside the swing limits, well away from the level's spawn point at (0, 5).
    static constexpr Vec3 kDropperAt{1.5f, 1.0f, 4.0f};

    // The base fixture comes up first; the instance is then emptied, so that the first controller
    // a test places can register itself.
    void SetUp() override
    {
        LevelFixture::SetUp();
        ClassRegistry::instance().add<GameplayController>();
        GameplayController::instance.reset();
        makeBonusTemplate();
    }

    // The static handle is emptied while the fixture's level still exists, and nothing of it
    // carries over into the next test.
    void TearDown() override
    {
        GameplayController::instance.reset();
        LevelFixture::TearDown();
    }

    // Replaces the previous template, so references taken from templateController() or
    // templateDropper() before this call are dead afterwards. The handles set here point at the
    // template's own objects; the tests read labels and flags from the copy, so they rely on
    // instantiate() leading the copied handles to the copied objects.
    void makeBonusTemplate()
    {
        bonus = std::make_unique<GameObject>("Bonus");
        GameObject& dropper = bonus->addChild("Rig").addChild("Dropper");
        dropper.setLocalPosition(kDropperAt);
        auto& spawner = dropper.add<BoxSpawner>();
        spawner.box_Prefab = Handle<GameObject>(rt.templates().child("CrateBoxes")->child("Box0"));
        spawner.setEnabled(false);  // neither start makes a crate here unless a test switches it on
        GameObject& coin = bonus->addChild("CoinIcon");
        // With no sound at the start, playCount() holds just the plays the controller asks for.
        coin.add<SoundSource>().playOnAwake = false;
        bonus->addChild("Coins").add<Text>();
        bonus->addChild("Gems").add<Text>();
        bonus->addChild("Gem");
        bonus->addChild("DefaultCrate");
        // The two crate objects start in the opposite state to the one BuyCrate1() leaves, so both
        // flags have to change for its test to pass.
        bonus->addChild("BuyCrate").setActive(false);

        auto& c = bonus->addChild("Controller").add<GameplayController>();
        c.box_Spawner = Handle<BoxSpawner>(dropper.get<BoxSpawner>());
        c.CoinUi = Handle<GameObject>(&coin);
        c.cointext = Handle<Text>(bonus->child("Coins")->get<Text>());
        c.gemsCounttxt = Handle<Text>(bonus->child("Gems")->get<Text>());
        c.Gem = Handle<GameObject>(bonus->child("Gem"));
        c.DefaultCrate = Handle<GameObject>(bonus->child("DefaultCrate"));
        c.BuyCrate = Handle<GameObject>(bonus->child("BuyCrate"));
    }

    // Refers to the template, not to the placed copy: a change made through it after place() does
    // not reach the controller that is already in the level.
    GameplayController& templateController() { return *bonus->child("Controller")->get<GameplayController>(); }
    GameObject& templateDropper() { return *bonus->child("Rig")->child("Dropper"); }

    // Loads the level and copies the controller's objects into it; the next
    // frame runs every start hook.
    GameplayController& place()
    {
        // The level is loaded before the copy is made, so the copy joins the new level instead of
        // the one being replaced.
        loadLevel();
        placed = rt.instantiate(*bonus);
        return *placed->child("Controller")->get<GameplayController>();
    }

    // Looks among the direct children of the copy placed last, switched-off ones included, as the
    // tests of the gem and the bought crate need. The name must exist, since the result is
    // dereferenced unchecked.
    GameObject& part(const std::string& name) { return *placed->child(name); }

    // Crates made at the dropper lately: they may have swung a step, or been
    // pushed a little apart when two were made on the same spot.
    int boxesAtTheDropper() const
    {
        // The level's own crate hangs at y = 5 and the dropper is at y = 1, so it is 4 units off
        // and fails the limit of 1. Depth is not compared.
        const std::vector<GameObject*> all = boxes();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](GameObject* b) {
            return std::fabs(b->position().x - kDropperAt.x) < 1.0f && std::fabs(b->position().y - kDropperAt.y) < 1.0f;
        }));
    }

    // The level's own crate, held at the spawn point after the first frame.
    BoxScript& levelCrate()
    {
        // Takes the first crate in the list, so call it while the level's crate is the only one; a
        // spawner switched on or a crate still waiting to be destroyed could put another in its
        // place.
        EXPECT_FALSE(boxes().empty());
        return *boxes().front()->get<BoxScript>();
    }

    // Counts lines, not occurrences, over everything logged since the last clear(). Tests that
    // want the lines of one action clear the log just before it.
    int linesContaining(const std::string& part)
    {
        const auto& lines = rt.log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Log::Line& l) {
            return l.text.find(part) != std::string::npos;
        }));
    }

    // The template itself never enters the level; place() and instantiate() work on copies, so one
    // template can serve several controllers in the same level.
    std::unique_ptr<GameObject> bonus;
    // Not owned here, and null until place() has run. Each place() overwrites it, while a direct
    // rt.instantiate() leaves it alone.
    GameObject* placed = nullptr;
};

TEST_F(GameplayControllerTest, BothLabelsAreWrittenOnEveryFrame)
{
    struct Case {
        int coins;
        int gems;
        const char* coinLabel;
        const char* gemLabel;
    };
    const Case cases[] = {
        {0, 0, "x 0", "0X"},  // no start values from level data
        {7, 12, "x 7", "12X"},
        {-4, 1, "x -4", "1X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coinLabel);
        // The values that outlive a level are reset and the template is rebuilt, so no case
        // inherits the counts written for the one before.
        resetGameRunWideValues();
        makeBonusTemplate();
        templateController().Coinscollected = c.coins;
        templateController().gems = c.gems;
        place();
        Text& coins = *part("Coins").get<Text>();
        Text& gems = *part("Gems").get<Text>();
        for (int frame = 0; frame < 90; ++frame) {
            // Without this a label written once at the start would still pass; the old text has to
            // be overwritten in every single frame.
            coins.setText("stale");
            gems.setText("stale");
            // Frames 10, 30, 50 and 70 carry a tap, so the labels are also checked on frames in
            // which the controller handles input.
            frame % 20 == 10 ? tap() : frames(1);
            ASSERT_EQ(coins.text, c.coinLabel) << "frame " << frame;
            ASSERT_EQ(gems.text, c.gemLabel) << "frame " << frame;
        }
    }
}

TEST_F(GameplayControllerTest, StartSetsTheTimeScaleToOne)
{
    place();
    // The start hooks have not run yet after place(), so they find a scale of zero. The check
    // shows both that they run while time stands still and that they set the scale back.
    rt.setTimeScale(0.0f);
    frames(1);
    EXPECT_EQ(rt.timeScale(), 1.0f);
}

TEST_F(GameplayControllerTest, StartMakesACrateOnlyFromASpawnerThatIsActiveAndEnabled)
{
    struct Case {
        const char* what;
        bool rigActive;
        bool dropperActive;
        bool spawnerEnabled;
        int atTheDropper;  // the controller's crate and the spawner's own
    };
    // With everything on, two crates appear at the dropper, one from the controller's start and
    // one from the spawner's own. Each other row switches off a single condition, and then neither
    // of them makes one.
    const Case cases[] = {
        {"active and enabled", true, true, true, 2},
        {"object inactive", true, false, true, 0},
        {"parent inactive", false, true, true, 0},
        {"component disabled", true, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameRunWideValues();
        makeBonusTemplate();
        // The flags go on the template, since the copy has to carry them before its first frame.
        bonus->child("Rig")->setActive(c.rigActive);
        templateDropper().setActive(c.dropperActive);
        templateDropper().get<BoxSpawner>()->setEnabled(c.spawnerEnabled);
        place();
        frames(1);
        EXPECT_EQ(boxesAtTheDropper(), c.atTheDropper);
        // For the first row this is 2 + 1 = 3, so a crate made in some wrong place is noticed even
        // though boxesAtTheDropper() would not count it.
        EXPECT_EQ(boxes().size(), static_cast<std::size_t>(c.atTheDropper) + 1);  // and the level's own crate
        // The dropper stands at z = 4, so a crate that took over its full position would fail
        // here.
        for (GameObject* b : boxes())
            EXPECT_EQ(b->position().z, 0.0f);
    }
}

TEST_F(GameplayControllerTest, EachDrawWritesItsLogLineAndOnlyDrawThreeShowsTheGem)
{
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(kDrawLines[static_cast<std::size_t>(value)]);
        resetGameRunWideValues();
        makeBonusTemplate();
        const bool shown = value == 3;
        bonus->child("Gem")->setActive(!shown);  // so that every case has to set the flag
        const std::uint64_t ticks = ticksDrawing(value);
        // The controller seeds its generator from the tick source at its start, so the fixed count
        // must be in place before the first frame.
        rt.setTickSource([ticks] { return ticks; });
        rt.log().clear();
        place();
        frames(1);
        // For a draw of 2, "Case 2" must appear once and the three other lines not at all.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(rt.log().count(kDrawLines[static_cast<std::size_t>(other)]), other == value ? 1 : 0);
        EXPECT_EQ(part("Gem").activeSelf(), shown);
    }
}

TEST_F(GameplayControllerTest, EveryThirdMoveCameraPaysTheAwardAndPlaysTheCoinSound)
{
    for (int award : {0, 5}) {  // 0: level data leaves it, so the default of 3 holds
        SCOPED_TRACE(award);
        resetGameRunWideValues();
        makeBonusTemplate();
        // The field is not touched for 0, which lets the component's own default show.
        if (award != 0)
            templateController().coinaward = award;
        GameplayController& c = place();
        frames(1);
        const int paid = award == 0 ? 3 : award;
        SoundSource& coin = *part("CoinIcon").get<SoundSource>();
        // Integer division gives the expected number of awards: calls 1 to 7 yield 0, 0, 1, 1, 1,
        // 2, 2. With an award of 5 the coins therefore stand at 0, 0, 5, 5, 5, 10, 10.
        for (int call = 1; call <= 7; ++call) {
            c.MoveCamera();
            EXPECT_EQ(c.Coinscollected, paid * (call / 3)) << "call " << call;
            EXPECT_EQ(coin.playCount(), call / 3) << "call " << call;
        }
        // The label is written by the frame, not by MoveCamera(), so one frame has to pass; two
        // awards then read "x 6" or "x 10".
        frames(1);
        EXPECT_EQ(part("Coins").get<Text>()->text, "x " + std::to_string(2 * paid));
    }
}

TEST_F(GameplayControllerTest, ATapDropsTheCurrentBoxEvenAfterTheRunHasEnded)
{
    for (int ending = 0; ending < 2; ++ending) {
        SCOPED_TRACE(ending == 0 ? "game over" : "level complete");
        resetGameRunWideValues();
        makeBonusTemplate();
        GameplayController& c = place();
        frames(1);
        BoxScript& box = levelCrate();
        // The controller drops whatever this handle names. The ended run keeps the crate from
        // answering the tap itself, so its release must come through the controller.
        c.currentBox = Handle<BoxScript>(&box);
        (ending == 0 ? GameManager::gameover : GameManager::LevelCompleted) = true;
        // Ten frames without input show that ending the run does not release the crate by itself.
        frames(10);
        EXPECT_TRUE(box.isHeld()) << "dropped without a tap";
        tap();
        EXPECT_FALSE(box.isHeld());
        const float scale = box.owner()->get<Body>()->gravityScale();
        // Either gravity scale is accepted, because the test does not fix which of the two a drop
        // gives.
        EXPECT_TRUE(scale == 2.0f || scale == 3.0f) << scale;
    }
}

TEST_F(GameplayControllerTest, ATapWithNoCurrentBoxWarnsOnceAndDropsNothing)
{
    for (bool destroyedBox : {false, true}) {
        SCOPED_TRACE(destroyedBox ? "its crate was destroyed" : "never set");
        resetGameRunWideValues();
        makeBonusTemplate();
        GameplayController& c = place();
        frames(1);
        if (destroyedBox) {
            // A crate is made current and then destroyed, which leaves a handle that was set but
            // is empty by the time of the tap. The controller must treat it like one that was
            // never set.
            GameObject* extra = BoxSpawner::instance->SpawnBox();
            c.currentBox = Handle<BoxScript>(extra->get<BoxScript>());
            rt.destroy(*extra);
            frames(1);
        }
        GameManager::gameover = true;  // so that the level's crate ignores taps itself
        rt.log().clear();
        // Two taps must leave a single warning, so repeated tapping does not fill the log.
        tap();
        tap();
        EXPECT_EQ(linesContaining("no currentBox"), 1);
        EXPECT_TRUE(levelCrate().isHeld());
    }
}

TEST_F(GameplayControllerTest, SpawnNewBoxMakesItsCrateHalfASecondLaterEvenAfterTheRunHasEnded)
{
    GameplayController& c = place();
    frames(1);
    // Set before the call is scheduled, so neither the scheduling nor the delayed call may depend
    // on the run still going.
    GameManager::gameover = true;
    c.SpawnNewBox();
    EXPECT_EQ(rt.pendingCalls(c, "NewBox"), 1);
    // At 60 frames a second, 29 frames are 0.483 s, just short of the half second; the two frames
    // after the check bring it to 0.517 s.
    frames(29);
    EXPECT_EQ(boxesAtTheDropper(), 0);
    frames(2);
    EXPECT_EQ(boxesAtTheDropper(), 1);
    const std::size_t made = boxes().size();
    // Another full second would fit two more calls if the half-second call repeated itself.
    frames(60);
    EXPECT_EQ(boxes().size(), made);  // each scheduling runs once
}

TEST_F(GameplayControllerTest, NewBoxWithNoSpawnerWarnsAndMakesNothing)
{
    // Emptied on the template, so the placed controller never has a spawner, neither at its start
    // nor when the delayed call comes.
    templateController().box_Spawner = Handle<BoxSpawner>();
    GameplayController& c = place();
    frames(1);
    const std::size_t before = boxes().size();
    c.SpawnNewBox();
    // One frame more than the half second, because the missing spawner is reported when NewBox
    // runs.
    frames(31);
    EXPECT_EQ(linesContaining("no box_Spawner"), 1);
    EXPECT_EQ(boxes().size(), before);
}

TEST_F(GameplayControllerTest, BuyCrate1SwitchesTheDefaultCrateOffAndTheBoughtOneOnAndStaysSo)
{
    GameplayController& c = place();
    frames(1);
    // The second press must leave both flags as they are; a method that flipped them would pass on
    // press 1 and fail on press 2.
    for (int press = 1; press <= 2; ++press) {
        c.BuyCrate1();
        EXPECT_FALSE(part("DefaultCrate").activeSelf()) << "press " << press;
        EXPECT_TRUE(part("BuyCrate").activeSelf()) << "press " << press;
    }
}

TEST_F(GameplayControllerTest, TheFirstControllerStaysRegisteredUntilItIsDestroyed)
{
    GameplayController& first = place();
    // Both copies exist before any frame runs, and the earlier one must hold the registration
    // after both have started.
    GameObject* second = rt.instantiate(*bonus);
    frames(1);
    EXPECT_EQ(GameplayController::instance.get(), &first);

    // The controller sits on a child of the copied tree, so its owner's parent is the root, and
    // the whole copy goes with it.
    rt.destroy(*first.owner()->parent());
    frames(1);
    // The registration is left empty and does not pass to the second controller, although that one
    // is still running.
    EXPECT_TRUE(GameplayController::instance.empty());
    EXPECT_EQ(second->child("Coins")->get<Text>()->text, "x 0");  // the later one was never removed

    // No frame runs before the check, so a controller registers as it is placed, ahead of its
    // start hook.
    GameObject* third = rt.instantiate(*bonus);
    EXPECT_EQ(GameplayController::instance.get(), third->child("Controller")->get<GameplayController>());
}

// Scene loads go through a source that knows two scenes; each load gives an
// empty scene with one object named after it.
class ControllerSceneTest : public GameplayControllerTest {
protected:
    void SetUp() override
    {
        GameplayControllerTest::SetUp();
        // Must follow the base SetUp. The list holds the names that can be loaded; the test below
        // asks for names outside it to see a load refused.
        rt.setSceneSource(
            [](const std::string& name, LoadedScene& out) {
                out.objects = std::make_unique<GameObject>("Scene");
                out.objects->addChild(name + " marker");
                return std::string();
            },
            {"Level", "Bonus2"});
    }
};

TEST_F(ControllerSceneTest, NextLevelLoadsLevelNameOrWarnsAndStays)
{
    struct Case {
        const char* levelName;
        const char* sceneAfter;
        int warnings;
    };
    const Case cases[] = {
        {"Bonus2", "Bonus2", 0},
        {"Nowhere", "Level", 1},
        {"", "Level", 1},
        {"bonus2", "Level", 1},  // scene names are exact
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelName);
        resetGameRunWideValues();
        makeBonusTemplate();
        templateController().LevelName = c.levelName;
        GameplayController& controller = place();
        frames(1);
        rt.log().clear();
        controller.NextLevel();
        frames(2);
        EXPECT_EQ(rt.activeSceneName(), c.sceneAfter);
        // The warning has to quote the name that was asked for, so the search includes the
        // quotation marks.
        EXPECT_EQ(linesContaining("LevelName \"" + std::string(c.levelName) + "\""), c.warnings);
        // The log was cleared just before the call, so this also shows that a successful load
        // writes nothing.
        EXPECT_EQ(rt.log().lines().size(), static_cast<std::size_t>(c.warnings));
        if (c.warnings > 0) {
            EXPECT_TRUE(GameplayController::instance) << "the level was left";
        }
    }
}

TEST_F(ControllerSceneTest, RestartGameLoadsTheActiveLevelAfresh)
{
    GameplayController& c = place();
    frames(1);
    // The scene has the same name before and after a restart, so the name proves nothing. This
    // handle empties when its object is destroyed, and that shows the old level went.
    Handle<GameObject> oldLevel(rt.find("Manager"));
    c.RestartGame();
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "Level");
    EXPECT_TRUE(oldLevel.empty());
    EXPECT_NE(rt.find("Level marker"), nullptr);
    // The fresh scene holds nothing but its marker object, so no new controller could have
    // registered.
    EXPECT_TRUE(GameplayController::instance.empty());
}

// ---------------------------------------------------------------- the shipped bonus round

class BonusLevelTest : public ::testing::Test {
protected:
    // Three minutes at 60 frames a second, 10800 frames, as the limit for a bot's game that never
    // ends.
    static constexpr long kFrameCap = 60L * 60 * 3;

    // No level is loaded here; each test builds its own ShippedGame after the class is registered
    // and the instance is empty.
    void SetUp() override
    {
        ClassRegistry::instance().add<GameplayController>();
        GameplayController::instance.reset();
    }
    void TearDown() override { GameplayController::instance.reset(); }

    // Goes by tag, so the golden crate is not in the result: it does not carry "Box", as the
    // counts in the tests below depend on.
    static std::vector<GameObject*> crates(Runtime& rt)
    {
        std::vector<GameObject*> out;
        rt.forEachLive([&](GameObject& o) {
            if (o.tag() == "Box")
                out.push_back(&o);
        });
        return out;
    }
    // The path must lead to an object with a Text. The reference is to the label's own string, so
    // it follows later writes and ends with the label.
    static const std::string& label(Runtime& rt, const std::string& path) { return rt.find(path)->get<Text>()->text; }
};

TEST_F(BonusLevelTest, TheGoldenCrateStandsOnTheGroundAndOnlyTheManagersCrateIsMade)
{
    ShippedGame game("Bonus");
    Runtime& rt = game.rt();
    GameObject& golden = *rt.find("GoldenCrate");
    game.frames(90);
    // Half a unit above the ground's centre is its top, and the golden crate's centre stands
    // another half unit above that, 1.0 over the ground's own centre.
    const float groundTop = rt.find("Ground")->position().y + 0.5f;
    EXPECT_NEAR(golden.position().y, groundTop + 0.5f, 0.05f);
    EXPECT_EQ(golden.position().x, 0.0f) << "it swings";
    EXPECT_EQ(crates(rt).size(), 1u);
    EXPECT_EQ(label(rt, "Canvas/HUD/BonusPill/Coins"), "x 0");
    EXPECT_EQ(label(rt, "Canvas/HUD/BonusPill/Gems"), "0X");
    EXPECT_EQ(GameplayController::instance.get(), rt.find("BonusRound")->get<GameplayController>());
}

// The player's first tap, wherever the swinging crate is: it drops that one
// crate, and nothing else falls from the air.
TEST_F(BonusLevelTest, TheFirstTapDropsOnlyTheSwingingCrate)
{
    ShippedGame game("Bonus");
    Runtime& rt = game.rt();
    GameObject& golden = *rt.find("GoldenCrate");
    // Forty frames let the crate swing away from its starting point before the tap.
    game.frames(40);
    const Vec3 before = golden.position();
    game.tap();
    game.frames(30);
    EXPECT_NEAR(golden.position().y, before.y, 0.02f) << "the golden crate fell";
    // Half a second after the tap the next crate has not been made, so the single crate found is
    // the one that was dropped.
    EXPECT_EQ(crates(rt).size(), 1u);
    EXPECT_FALSE(crates(rt).front()->get<BoxScript>()->isHeld());
}

// One tap at every frame of the first five seconds: the dropped crate lands on
// the golden crate, beside it on the ground (touching both), or is lost, and
// whatever it does, at most one crate follows it and hangs there. A crate that
// touched the ground and the golden crate used to bring two, which met at the
// spawn point and each brought more, without end.
TEST_F(BonusLevelTest, OneTapAtAnyFrameMakesAtMostTheOneNextCrate)
{
    for (int at = 1; at <= 300; ++at) {
        SCOPED_TRACE("tap at frame " + std::to_string(at));
        ShippedGame game("Bonus");
        Runtime& rt = game.rt();
        // With at - 1 frames run first, the tap falls on frame number at; for at = 1 it comes
        // before any plain frame.
        game.frames(at - 1);
        game.tap();
        // Over eight seconds, time for the crate to land or be lost and for any crates that follow
        // to appear.
        game.frames(500);
        const std::vector<GameObject*> made = crates(rt);
        const auto held = std::count_if(made.begin(), made.end(),
                                        [](GameObject* c) { return c->get<BoxScript>()->isHeld(); });
        // Two crates are the dropped one and its successor. ASSERT ends the loop at the first bad
        // frame, which the trace names.
        ASSERT_LE(made.size(), 2u);
        ASSERT_LE(held, 1);
        // After a lost crate the run is over and nothing needs to hang; otherwise exactly one
        // crate must.
        if (!GameManager::gameover) {
            ASSERT_EQ(held, 1) << "no crate waits for the next tap";
        }
    }
}

TEST_F(BonusLevelTest, TheBotBuildsTheGoalOnTheGoldenCrateAndTheRubyComesOnlyWithDrawThree)
{
    for (int value : {0, 3}) {
        SCOPED_TRACE(kDrawLines[static_cast<std::size_t>(value)]);
        ShippedGame game("Bonus");
        Runtime& rt = game.rt();
        const std::uint64_t ticks = ticksDrawing(value);
        rt.setTickSource([ticks] { return ticks; });
        // Read before play begins, because the checkpoint counts this value down as crates arrive.
        const int goal = rt.find("Marker")->get<Checkpoint>()->boxesLeft;
        GameObject& ruby = *rt.find("Ruby");
        game.frames(1);
        EXPECT_EQ(ruby.activeSelf(), value == 3);

        playWithBot(game, kFrameCap);

        EXPECT_TRUE(GameManager::LevelCompleted);
        EXPECT_FALSE(GameManager::gameover);
        EXPECT_EQ(GameManager::instan->surv, goal) << "the golden crate is not counted";
        EXPECT_EQ(static_cast<int>(crates(rt).size()), goal);
        GameObject& golden = *rt.find("GoldenCrate");
        const float groundTop = rt.find("Ground")->position().y + 0.5f;
        EXPECT_NEAR(golden.position().y, groundTop + 0.5f, 0.05f);
        // Crates are one unit high, so one resting on the golden crate has its centre about 1.0
        // above it. A crate on the ground beside it would be level with it and fail the limit of
        // 0.9.
        for (GameObject* crate : crates(rt))
            EXPECT_GT(crate->position().y, golden.position().y + 0.9f) << "a crate beside the golden one";
        // Holds for both draws: with 0 the ruby was never shown, with 3 it was shown on the first
        // frame and has been collected since.
        EXPECT_FALSE(ruby.activeSelf()) << "a shown ruby is picked up on the way";
        EXPECT_EQ(label(rt, "Canvas/HUD/BonusPill/Coins"), "x 0");
        EXPECT_EQ(label(rt, "Canvas/HUD/BonusPill/Gems"), "0X");
    }
}

TEST_F(BonusLevelTest, TryTheBlueCratePutsTheBlueLookOnTheGoldenCrate)
{
    ShippedGame game("Bonus");
    Runtime& rt = game.rt();
    game.frames(5);
    // A second press must change nothing. rt.find() also returns switched-off objects, which the
    // check on GoldLook needs after the first press.
    for (int press = 1; press <= 2; ++press) {
        ASSERT_TRUE(game.press("Canvas/HUD/TryBlueCrate"));
        EXPECT_FALSE(rt.find("GoldenCrate/GoldLook")->activeSelf());
        EXPECT_TRUE(rt.find("GoldenCrate/BlueLook")->activeSelf());
    }
}

TEST_F(BonusLevelTest, TheEndPanelGoesOnToTheNamedLevelOrReplaysTheRound)
{
    struct Case {
        const char* button;
        bool next;
    };
    for (const Case c : {Case{"Canvas/LevelComplete/Next", true}, Case{"Canvas/LevelComplete/Replay", false}}) {
        SCOPED_TRACE(c.button);
        ShippedGame game("Bonus");
        Runtime& rt = game.rt();
        // Copied as a string, because the controller that holds the name is destroyed with its
        // scene before the comparison.
        const std::string next = rt.find("BonusRound")->get<GameplayController>()->LevelName;
        ASSERT_TRUE(rt.knowsScene(next)) << "the round leads to a level that is not shipped";
        playWithBot(game, kFrameCap);
        ASSERT_TRUE(GameManager::LevelCompleted);
        Handle<GameObject> oldRound(rt.find("BonusRound"));

        ASSERT_TRUE(game.press(c.button));
        game.frames(2);
        EXPECT_EQ(rt.activeSceneName(), c.next ? next : "Bonus");
        // For a replay the scene name stays "Bonus", so the emptied handle is what shows that the
        // round was really loaded again.
        EXPECT_TRUE(oldRound.empty());
        // Only a replay brings a new BonusRound, whose controller must have taken the registration
        // that the old one gave up.
        if (!c.next) {
            EXPECT_EQ(GameplayController::instance.get(), rt.find("BonusRound")->get<GameplayController>());
            EXPECT_EQ(label(rt, "Canvas/HUD/BonusPill/Coins"), "x 0");
        }
    }
}

}  // namespace
}  // namespace cs::test
