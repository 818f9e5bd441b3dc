/*
 * Checks three components that react to tagged objects: the crash zone that ends the run, the
 * ground's landing sound and the gem pickup. Most tests call onTrigger() or onContact() directly
 * with bare tagged objects, which makes the moment of the hit exact; two let the physics report
 * the contact. The sensors are built as local originals and copied into the level, and a frame
 * runs before they are used.
 */
#include <gtest/gtest.h>

#include "level/Checkpoint.h"
#include "stacking/BoxDie.h"
#include "stacking/BoxLandedAudio.h"
#include "stacking/GemPickup.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

class SensorTest : public LevelFixture {
protected:
    // Declared here and defined further down, beside the landing tests that use it.
    SoundSource& groundWithLandingSound();

    // The crash zone as the shipped levels have it: a wide trigger far below
    // the ground, with its crash sound switched off.
    BoxDie& addCrashZone()
    {
        // The original dies at the end of the function; the reference returned is to the copy in
        // the running level. Its sound source is off, and the zone plays the crash by switching it
        // on.
        GameObject original("CrashZone");
        original.setPosition({0.0f, -30.0f, 0.0f});
        auto& area = original.add<BoxCollider>();
        area.size = {40.0f, 2.0f};
        area.isTrigger = true;
        auto& crash = original.add<SoundSource>();
        crash.clip = "crash.wav";
        crash.setEnabled(false);
        original.add<BoxDie>();
        return *rt.instantiate(original)->get<BoxDie>();
    }

    // Makes an object that is never put into the level, so boxes() and the physics do not see it.
    // Earlier references stay good as the list grows, since the vector moves the pointers and not
    // the objects.
    GameObject& tagged(const std::string& name, const std::string& tag)
    {
        others.push_back(std::make_unique<GameObject>(name));
        others.back()->setTag(tag);
        return *others.back();
    }

    static SoundSource& soundOf(Component& c) { return *c.owner()->get<SoundSource>(); }

    int logLinesWith(const std::string& part)
    {
        int n = 0;
        for (const auto& line : rt.log().lines())
            n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::unique_ptr<GameObject>> others;
};

TEST_F(SensorTest, ACrateInTheCrashZoneEndsTheRunAFifthOfASecondLaterNotAtOnce)
{
    loadLevel();
    BoxDie& zone = addCrashZone();
    frames(1);
    zone.onTrigger(tagged("Crate", "Box"));
    EXPECT_TRUE(soundOf(zone).enabled());
    EXPECT_EQ(soundOf(zone).playCount(), 1);
    // The delay of 0.2 s is 12 frames at 60 a second, so the run must still be going after 11 and
    // be over after one more.
    frames(11);  // 0.183 s
    EXPECT_FALSE(GameManager::gameover);
    frames(1);  // 0.2 s
    EXPECT_TRUE(GameManager::gameover);
    EXPECT_TRUE(rt.find("Canvas/GameOver")->activeSelf());
}

TEST_F(SensorTest, ANextCrateDueWithinThoseTwoTenthsStillComes)
{
    loadLevel();
    BoxDie& zone = addCrashZone();
    frames(1);
    BoxSpawner::instance->SpawnNewBox();  // its crate is due in 0.5 s
    // Counted from the spawn call, the crash comes at 0.4 s and the run ends at 0.6 s, while the
    // crate is due at 0.5 s. The check 8 frames later, at 0.53 s, falls between the two, and the
    // last one is at 0.7 s.
    frames(24);                           // 0.4 s
    zone.onTrigger(tagged("Crate", "Box"));
    frames(8);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_EQ(boxes().size(), 2u);
    frames(10);
    EXPECT_TRUE(GameManager::gameover);
}

TEST_F(SensorTest, TwoCratesInTheCrashZoneEndTheRunTwiceButTheCrashSoundsOnce)
{
    loadLevel();
    BoxDie& zone = addCrashZone();
    frames(1);
    zone.onTrigger(tagged("Crate1", "Box"));
    // Six frames are 0.1 s, so the first call is still waiting when the second crate arrives, and
    // both are pending together.
    frames(6);
    zone.onTrigger(tagged("Crate2", "Box"));
    EXPECT_EQ(rt.pendingCalls(zone, "RestartGame"), 2);
    frames(30);
    EXPECT_EQ(sound("Sounds/Lost").playCount(), 2);  // each call ran the game-over routine
    // The crash sound starts when its source is switched on, and the second crate finds it on
    // already.
    EXPECT_EQ(soundOf(zone).playCount(), 1);
}

TEST_F(SensorTest, ACrashAfterTheLevelIsCompleteLeavesTheWinStanding)
{
    loadLevel();
    BoxDie& zone = addCrashZone();
    frames(1);
    // The win comes before the crash, so the delayed call finds a completed level and must leave
    // both flags and both panels alone.
    manager->LevelComplete();
    zone.onTrigger(tagged("Crate", "Box"));
    frames(15);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_FALSE(rt.find("Canvas/GameOver")->activeSelf());
    EXPECT_TRUE(rt.find("Canvas/LevelComplete")->activeSelf());
}

TEST_F(SensorTest, WithNoManagerTheCrashWritesALineAndEndsNothing)
{
    loadLevel();
    BoxDie& zone = addCrashZone();
    frames(1);
    // Removed after the level has started, so the delayed call is what finds no manager.
    GameManager::instan.reset();
    zone.onTrigger(tagged("Crate", "Box"));
    frames(15);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_EQ(logLinesWith("no level manager is registered to end the run"), 1);
}

// The level's ground with a landing sound on it, as the shipped levels have.
SoundSource& SensorTest::groundWithLandingSound()
{
    GameObject& ground = *rt.find("Ground");
    auto& thud = ground.add<SoundSource>();
    thud.clip = "land.wav";
    // Off at the start, so playCount() begins at zero and counts landings alone.
    thud.playOnAwake = false;
    ground.add<BoxLandedAudio>();
    return thud;
}

TEST_F(SensorTest, AGroundWithALandingSoundPlaysItFromTheStartAtEveryCrateContact)
{
    loadLevel();
    SoundSource& thud = groundWithLandingSound();
    auto& audio = *rt.find("Ground")->get<BoxLandedAudio>();
    frames(1);
    audio.onContact(tagged("Crate1", "Box"));
    audio.onContact(tagged("Crate1again", "Box"));  // a crate brushing the ground again
    // The two box contacts each give a play and the ruby gives none, so the total stays at 2.
    audio.onContact(tagged("Ruby", "Ruby"));
    EXPECT_EQ(thud.playCount(), 2);
}

TEST_F(SensorTest, ARealCrateLandingOnTheGroundSoundsItOnce)
{
    loadLevel();
    SoundSource& thud = groundWithLandingSound();
    frames(1);
    tap();
    // The crate lands and then lies on the ground for the rest of the 100 frames; resting there
    // must not play the sound again.
    frames(100);
    EXPECT_EQ(thud.playCount(), 1);
}

class GemTest : public SensorTest {
protected:
    // The gem lies outside the copied object, so the copy's handle still leads to the live ruby
    // passed in. A null gem gives the pickup with nothing set.
    GemPickup& addPickup(GameObject* gem)
    {
        GameObject original("Pickup");
        auto& chime = original.add<SoundSource>();
        chime.clip = "gem.wav";
        chime.setEnabled(false);
        original.add<GemPickup>().gem = Handle<GameObject>(gem);
        return *rt.instantiate(original)->get<GemPickup>();
    }
    GameObject& addRuby()
    {
        GameObject original("Ruby");
        original.setTag("Ruby");
        // A child, so that the test can see that hiding the ruby hides what hangs on it too.
        original.addChild("Sparkle");
        return *rt.instantiate(original);
    }
};

TEST_F(GemTest, ARubyEnteringHidesTheGemAndStartsThePickupSoundOnce)
{
    loadLevel();
    GameObject& ruby = addRuby();
    GemPickup& pickup = addPickup(&ruby);
    frames(1);
    pickup.onTrigger(ruby);
    EXPECT_FALSE(ruby.activeSelf());
    EXPECT_FALSE(ruby.child("Sparkle")->isVisible());
    EXPECT_EQ(soundOf(pickup).playCount(), 1);

    pickup.onTrigger(ruby);  // a second entry changes nothing
    EXPECT_FALSE(ruby.activeSelf());
    EXPECT_EQ(soundOf(pickup).playCount(), 1);
    // Picking up a gem pays no coins.
    EXPECT_EQ(manager->Coins, 0);
}

TEST_F(GemTest, NothingButARubyTriggersAnySensor)
{
    // Each list leaves out the one tag its sensors answer to, "Ruby" here and "Box" below, and
    // holds the lower-case form to show that the match is exact.
    const char* tags[] = {"Box", "Platform", "GameOver", "ruby", ""};
    const char* otherTags[] = {"Platform", "GameOver", "Ruby", "box", ""};
    loadLevel();
    GameObject& ruby = addRuby();
    GemPickup& pickup = addPickup(&ruby);
    BoxDie& zone = addCrashZone();
    GameObject& ground = *rt.find("Ground");
    auto& thud = ground.add<SoundSource>();
    thud.playOnAwake = false;
    auto& audio = ground.add<BoxLandedAudio>();
    frames(1);
    for (const char* tag : tags)
        pickup.onTrigger(tagged("Other", tag));
    for (const char* tag : otherTags) {
        zone.onTrigger(tagged("Other", tag));
        audio.onContact(tagged("Other", tag));
    }
    // Longer than the zone's 0.2 s delay, so a wrongly scheduled end would have happened by now.
    frames(30);
    EXPECT_TRUE(ruby.activeSelf());
    EXPECT_FALSE(soundOf(pickup).enabled());
    EXPECT_FALSE(soundOf(zone).enabled());
    EXPECT_EQ(rt.pendingCalls(zone, "RestartGame"), 0);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_EQ(thud.playCount(), 0);
}

TEST_F(GemTest, APickupWithoutItsGemWritesALineAndStaysSilent)
{
    loadLevel();
    GemPickup& pickup = addPickup(nullptr);
    frames(1);
    // The ruby that enters is a real one; what is missing is the pickup's own handle, and then no
    // sound may start.
    pickup.onTrigger(addRuby());
    EXPECT_EQ(logLinesWith("no gem is set"), 1);
    EXPECT_FALSE(soundOf(pickup).enabled());
}

// The shipped levels put the pickup on the climbing marker and float the
// ruby (a sleeping dynamic body with a trigger collider) at a height of the
// stack: the climb that follows a counted crate carries the marker onto the
// ruby, and the physics reports that overlap.
TEST_F(GemTest, TheMarkerClimbingOntoAFloatingRubyPicksItUp)
{
    loadLevel();
    GameObject rubyOriginal("Ruby");
    rubyOriginal.setTag("Ruby");
    rubyOriginal.setPosition({1.0f, -2.0f, 0.0f});
    // Without gravity the ruby floats where it was put. It spans -2.3 to -1.7 in height, and at x
    // = 1 it lies within the marker's band, which reaches from -2 to 2.
    rubyOriginal.add<Body>().setGravityScale(0.0f);
    auto& sparkle = rubyOriginal.add<BoxCollider>();
    sparkle.size = {0.6f, 0.6f};
    sparkle.isTrigger = true;
    GameObject& ruby = *rt.instantiate(rubyOriginal);

    GameObject markerOriginal("Marker");
    markerOriginal.setPosition({0.0f, -4.7f, 0.0f});
    auto& band = markerOriginal.add<BoxCollider>();
    band.size = {4.0f, 0.2f};
    band.isTrigger = true;
    // More than the three crates counted below, so the level is not completed during the climb.
    markerOriginal.add<Checkpoint>().boxesLeft = 10;
    auto& chime = markerOriginal.add<SoundSource>();
    chime.clip = "gem.wav";
    chime.setEnabled(false);
    markerOriginal.add<GemPickup>().gem = Handle<GameObject>(&ruby);
    GameObject& marker = *rt.instantiate(markerOriginal);
    frames(120);  // long enough for the ruby to fall asleep
    // The overlap has to be found against a sleeping body, so the test stops here if the ruby is
    // still awake.
    ASSERT_FALSE(ruby.get<Body>()->awakeInPhysics());

    Checkpoint& cp = *marker.get<Checkpoint>();
    cp.onTrigger(tagged("Crate1", "Box"));
    frames(2);
    EXPECT_TRUE(ruby.activeSelf()) << "one unit below the ruby";
    // Each counted crate lifts the marker by one unit. After two its centre is at -2.7 and the
    // band's top at -2.6, still 0.3 below the ruby's lower edge.
    cp.onTrigger(tagged("Crate2", "Box"));
    frames(2);
    EXPECT_TRUE(ruby.activeSelf());
    cp.onTrigger(tagged("Crate3", "Box"));  // the band now spans -1.8 .. -1.6, across the ruby
    frames(2);
    EXPECT_FALSE(ruby.activeSelf());
    EXPECT_EQ(marker.get<SoundSource>()->playCount(), 1);
    EXPECT_EQ(ruby.position().y, -2.0f);  // it floated there and was never pushed
}

}  // namespace
}  // namespace cs::test
