#include <gtest/gtest.h>

#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

class BoxTest : public LevelFixture {
protected:
    // The level with its first crate held at the spawn point.
    BoxScript& startLevel()
    {
        loadLevel();
        frames(1);
        EXPECT_EQ(boxes().size(), 1u);
        return *boxes().front()->get<BoxScript>();
    }

    // Something a crate can touch, kept out of the scene so that only the
    // handler under test sees it.
    GameObject& tagged(const std::string& name, const std::string& tag)
    {
        others.push_back(std::make_unique<GameObject>(name));
        others.back()->setTag(tag);
        return *others.back();
    }

    std::vector<std::unique_ptr<GameObject>> others;

    int pendingLandings(BoxScript& b) { return rt.pendingCalls(b, "Landed"); }
};

TEST_F(BoxTest, TheFirstCrateHangsAtTheSpawnPointWithZEqualZero)
{
    rt.templates().child("Crate0")->setLocalPosition({0, 0, 3});  // a spawner z never reaches the crate
    loadLevel();
    frames(1);
    ASSERT_EQ(boxes().size(), 1u);
    GameObject& box = *boxes().front();
    EXPECT_FLOAT_EQ(box.position().y, 5.0f);
    EXPECT_FLOAT_EQ(box.position().z, 0.0f);
    EXPECT_EQ(box.get<Body>()->gravityScale(), 0.0f);
    EXPECT_TRUE(box.get<BoxScript>()->isHeld());
    EXPECT_EQ(BoxSpawner::instance.get(), rt.find("Camera/Container/Crate0")->get<BoxSpawner>());
}

TEST_F(BoxTest, SwingStepsReverseOnlyBeyondALimitAndAreNeverClamped)
{
    struct Case {
        float startX;
        float speed;
        float expectX;
        float expectSpeed;
    };
    // One frame of 0.5 s at speed 2 moves one unit.
    const Case cases[] = {
        {0.0f, 2.0f, 1.0f, 2.0f},     // inside
        {1.3f, 2.0f, 2.3f, 2.0f},     // exactly on max_X: keeps its way
        {1.5f, 2.0f, 2.5f, -2.0f},    // beyond max_X: turns, still placed there
        {-1.3f, -2.0f, -2.3f, -2.0f}, // exactly on min_X
        {-1.5f, -2.0f, -2.5f, 2.0f},  // beyond min_X
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startX);
        resetGameRunWideValues();
        loadLevel();
        frames(2);  // the crate's start hook has drawn its direction
        GameObject& box = *boxes().front();
        manager->move_Speed = c.speed;
        box.setPosition({c.startX, 5.0f, 0.0f});
        rt.frame(0.5f);
        EXPECT_FLOAT_EQ(box.position().x, c.expectX);
        EXPECT_FLOAT_EQ(manager->move_Speed, c.expectSpeed);
    }
}

// A long frame (the first after loading, or a hitch) carries the crate well
// beyond a limit; the short frames after it bring it back into the swing
// rather than holding it trembling at the edge.
TEST_F(BoxTest, AfterALongFrameACrateBeyondALimitSwingsBackIn)
{
    for (const float startX : {4.0f, -4.0f}) {
        SCOPED_TRACE(startX);
        resetGameRunWideValues();
        BoxScript& b = startLevel();
        GameObject& box = *b.owner();
        manager->move_Speed = startX > 0.0f ? 2.0f : -2.0f;  // heading further out
        box.setPosition({startX, 5.0f, 0.0f});
        rt.frame(0.1f);
        for (int i = 0; i < 120; ++i)
            frames(1);
        EXPECT_GT(box.position().x, manager->min_X);
        EXPECT_LT(box.position().x, manager->max_X);
    }
}

TEST_F(BoxTest, HalfOfTheNewCratesTurnTheSharedSpeedAndNoneResetsIt)
{
    loadLevel();
    frames(1);
    GameObject& original = *rt.templates().child("CrateBoxes")->child("Box0");
    int flips = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        const float before = manager->move_Speed;
        GameObject* box = rt.instantiate(original);
        box->setPosition({0, 3, 0});
        box->get<BoxScript>()->DropBox();  // keep it from swinging and turning the speed itself
        rt.frame(0.0f);                    // its start hook
        EXPECT_FLOAT_EQ(std::fabs(manager->move_Speed), 2.0f);
        flips += manager->move_Speed != before ? 1 : 0;
    }
    EXPECT_GT(flips, n * 4 / 10);
    EXPECT_LT(flips, n * 6 / 10);
}

TEST_F(BoxTest, OneTapDropsTheHeldCrateAndGivesEveryEarlierCrateANewGravityScale)
{
    BoxScript& first = startLevel();
    tap();
    EXPECT_FALSE(first.isHeld());
    const float scale = first.owner()->get<Body>()->gravityScale();
    EXPECT_TRUE(scale == 2.0f || scale == 3.0f);

    BoxSpawner::instance->SpawnBox();
    frames(1);
    ASSERT_EQ(boxes().size(), 2u);
    BoxScript& second = *boxes().back()->get<BoxScript>();
    first.owner()->get<Body>()->setGravityScale(7.0f);  // a value no tap gives
    tap();
    for (GameObject* b : boxes()) {
        const float s = b->get<Body>()->gravityScale();
        EXPECT_TRUE(s == 2.0f || s == 3.0f) << b->name() << " has " << s;
    }
    EXPECT_FALSE(second.isHeld());
}

// A settled crate leaves the update hooks (its tap check with them), and the
// stack taps it instead: every tap while the run is on still draws it a new
// gravity scale, and none after the run has ended.
TEST_F(BoxTest, ASettledCrateLeavesTheUpdatesButEveryTapStillGivesItANewGravityScale)
{
    BoxScript& first = startLevel();
    tap();
    first.onContact(tagged("Ground2", "Platform"));
    frames(31);  // its landing call
    ASSERT_TRUE(first.ignoresContacts() && first.ignoresTriggers());
    EXPECT_FALSE(first.updating());
    Body& body = *first.owner()->get<Body>();
    bool drew2 = false;
    bool drew3 = false;
    for (int i = 0; i < 20; ++i) {
        body.setGravityScale(7.0f);  // a value no tap gives
        tap();
        const float s = body.gravityScale();
        EXPECT_TRUE(s == 2.0f || s == 3.0f) << "tap " << i << " left " << s;
        drew2 = drew2 || s == 2.0f;
        drew3 = drew3 || s == 3.0f;
    }
    EXPECT_TRUE(drew2 && drew3) << "drawn afresh at each tap";
    GameManager::gameover = true;
    body.setGravityScale(7.0f);
    tap();
    EXPECT_EQ(body.gravityScale(), 7.0f) << "no tap reaches it once the run has ended";
}

TEST_F(BoxTest, ATapAfterTheRunEndedDropsNothingAndTheCrateKeepsSwinging)
{
    for (int ending = 0; ending < 2; ++ending) {
        SCOPED_TRACE(ending == 0 ? "game over" : "level complete");
        resetGameRunWideValues();
        BoxScript& b = startLevel();
        (ending == 0 ? GameManager::gameover : GameManager::LevelCompleted) = true;
        const float x = b.owner()->position().x;
        tap();
        EXPECT_TRUE(b.isHeld());
        EXPECT_EQ(b.owner()->get<Body>()->gravityScale(), 0.0f);
        EXPECT_NE(b.owner()->position().x, x);
    }
}

TEST_F(BoxTest, LandingOnThePlatformOrOnACrateSetsItsOwnFlagsAndSound)
{
    struct Case {
        const char* tag;
        bool sound;
        bool ignoresContacts;
        bool ignoresTriggers;
        int pending;
    };
    const Case cases[] = {
        {"Platform", false, false, true, 1},
        {"Box", true, true, false, 1},
        {"Ruby", false, false, false, 0},
        {"platform", false, false, false, 0},  // tags are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        resetGameRunWideValues();
        BoxScript& b = startLevel();
        b.onContact(tagged("Other", c.tag));
        auto& thud = *b.boxFall->get<SoundSource>();
        EXPECT_EQ(thud.enabled(), c.sound);
        EXPECT_EQ(thud.playCount(), c.sound ? 1 : 0);
        EXPECT_EQ(b.ignoresContacts(), c.ignoresContacts);
        EXPECT_EQ(b.ignoresTriggers(), c.ignoresTriggers);
        EXPECT_EQ(pendingLandings(b), c.pending);
    }
}

// A crate that bounces, or touches the ground and a crate beside it, gets a
// landing call per contact; it still asks for one next crate, not one per call.
TEST_F(BoxTest, ACrateAsksForOneNextCrateHoweverManyLandingCallsItsContactsGive)
{
    BoxScript& b = startLevel();
    tap();
    b.onContact(tagged("Ground2", "Platform"));
    b.onContact(tagged("Ground3", "Platform"));
    b.onContact(tagged("Crate", "Box"));
    EXPECT_EQ(pendingLandings(b), 3);
    b.onContact(tagged("Crate2", "Box"));  // after a crate contact, contacts are ignored
    EXPECT_EQ(pendingLandings(b), 3);
    EXPECT_EQ(b.boxFall->get<SoundSource>()->playCount(), 1);

    frames(61);  // landing calls at 0.5 s, the new crate 0.5 s later
    EXPECT_EQ(boxes().size(), 2u);
    frames(120);
    EXPECT_EQ(boxes().size(), 2u);
}

// A held crate that something touches (the crate made beside it, a tower
// grown up to the spawn point) has not landed: it asks for nothing while it
// hangs, and its one next crate comes half a second after the tap drops it.
TEST_F(BoxTest, AHeldCrateThatIsTouchedAsksForItsNextCrateOnlyOnceItIsDropped)
{
    BoxScript& b = startLevel();
    b.onContact(tagged("Crate", "Box"));
    b.onContact(tagged("Ground2", "Platform"));
    frames(120);
    EXPECT_TRUE(b.isHeld());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_FALSE(b.ignoresContacts() && b.ignoresTriggers()) << "a hanging crate counts as landed";

    tap();
    frames(29);
    EXPECT_EQ(boxes().size(), 1u);
    frames(32);  // its landing call at 0.5 s after the drop, the new crate 0.5 s later
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(b.ignoresContacts() && b.ignoresTriggers());
    frames(120);
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(BoxTest, AGameOverAreaCancelsTheLandingCallSoNoNextCrateComes)
{
    BoxScript& b = startLevel();
    tap();
    b.onContact(tagged("Crate", "Box"));
    b.onTrigger(tagged("Hazard", "GameOver"));
    EXPECT_TRUE(b.isLost());
    EXPECT_EQ(pendingLandings(b), 0);
    frames(90);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(BoxTest, OnThePlatformACrateCanNoLongerBeLost)
{
    BoxScript& b = startLevel();
    b.onContact(tagged("Ground2", "Platform"));
    b.onTrigger(tagged("Hazard", "GameOver"));
    EXPECT_FALSE(b.isLost());
    EXPECT_EQ(pendingLandings(b), 1);
}

TEST_F(BoxTest, TheLandingCallMakesTheCrateInertAndTheNextCrateComesHalfASecondLater)
{
    BoxScript& b = startLevel();
    tap();
    b.onContact(tagged("Ground2", "Platform"));
    frames(30);
    EXPECT_TRUE(b.ignoresContacts());
    EXPECT_TRUE(b.ignoresTriggers());
    EXPECT_EQ(boxes().size(), 1u);
    frames(29);
    EXPECT_EQ(boxes().size(), 1u);
    frames(2);
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes().back()->get<BoxScript>()->isHeld());
}

TEST_F(BoxTest, WhenTheRunEndsBetweenTheLandingCallAndItsNewBoxNoCrateComes)
{
    BoxScript& b = startLevel();
    tap();
    b.onContact(tagged("Ground2", "Platform"));
    frames(31);  // the landing call has run; "NewBox" is pending
    EXPECT_EQ(rt.pendingCalls(*BoxSpawner::instance, "NewBox"), 1);
    GameManager::gameover = true;
    frames(60);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(BoxTest, SpawnNewBoxDoesNothingOnceTheRunHasEnded)
{
    startLevel();
    GameManager::LevelCompleted = true;
    BoxSpawner::instance->SpawnNewBox();
    EXPECT_EQ(rt.pendingCalls(*BoxSpawner::instance, "NewBox"), 0);
}

TEST_F(BoxTest, TwoActiveSpawnersEachMakeAFirstCrateButOnlyTheFirstIsAskedLater)
{
    loadLevel();  // the run's first level has set the templates from the store
    crates[3]->setActive(true);
    crates[3]->setLocalPosition({3.0f, 0.0f, 0.0f});  // apart, so the two crates do not touch
    loadLevel();
    frames(1);
    EXPECT_EQ(boxes().size(), 2u);
    BoxSpawner* registered = BoxSpawner::instance.get();
    EXPECT_EQ(registered, rt.find("Camera/Container/Crate0")->get<BoxSpawner>());

    BoxScript& b = *boxes().back()->get<BoxScript>();
    tap();  // drops both
    b.onContact(tagged("Ground2", "Platform"));
    frames(31);
    EXPECT_EQ(rt.pendingCalls(*registered, "NewBox"), 1);
    EXPECT_EQ(rt.pendingCalls(*rt.find("Camera/Container/Crate3")->get<BoxSpawner>(), "NewBox"), 0);
}

TEST_F(BoxTest, ASpawnerOfALevelThatWasLeftCountsAsFree)
{
    loadLevel();
    frames(1);
    rt.adoptScene("Elsewhere", std::make_unique<GameObject>("Scene"));
    EXPECT_FALSE(BoxSpawner::instance);
    loadLevel();
    frames(1);
    EXPECT_TRUE(BoxSpawner::instance);
}

}  // namespace
}  // namespace cs::test
