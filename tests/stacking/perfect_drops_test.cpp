/*
 * Plays real drops in the fixture's level and reads what the PerfectDrops judge makes of them:
 * counts, streak, notes, label and where each crate comes to rest. addToScene() wires the judge
 * into the scene, SetUp() stops the swing, and dropAt() carries one crate from hanging to landed,
 * so a test is a row of dropAt() calls with checks between them. Each call needs a crate hanging,
 * which the previous call waits for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stacking/PerfectDrops.h"
#include "tower/StackSurvey.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

// The allowed distance from the centre to either side, not the full width.
constexpr float kWindow = 0.12f;
constexpr int kNotes = 8;

// The fixture's level with a judge of perfect drops, its streak label and its
// notes; the swing is stopped, so a test puts each crate where it drops it.
class PerfectDropsTest : public LevelFixture {
protected:
    // Notes are named from 1, so a streak of n is expected to play "Note" + n. The handles point
    // at objects in this same scene.
    void addToScene(GameObject& root) override
    {
        GameObject& judgeObject = root.addChild("Perfects");
        auto& judge = judgeObject.add<PerfectDrops>();
        judge.window = kWindow;
        GameObject& notes = judgeObject.addChild("Notes");
        for (int n = 1; n <= kNotes; ++n)
            soundOn(notes, "Note" + std::to_string(n), "perfect" + std::to_string(n) + ".wav");
        soundOn(judgeObject, "Miss", "miss.wav");
        judge.Notes = Handle<GameObject>(&notes);
        judge.MissSound = Handle<GameObject>(judgeObject.child("Miss"));
        GameObject& streak = root.addChild("Streak");
        judge.StreakPanel = Handle<GameObject>(&streak);
        judge.StreakText = Handle<Text>(&streak.add<Text>());
    }

    void SetUp() override
    {
        LevelFixture::SetUp();
        loadLevel();
        frames(2);
        manager->move_Speed = 0.0f;
    }

    PerfectDrops& judge() { return *PerfectDrops::instance.get(); }

    // Puts the held crate at x, drops it, and waits until it has landed and
    // the next crate hangs.
    GameObject& dropAt(float x)
    {
        // Taken before the tap; afterwards the survey's held crate is the next one.
        GameObject* held = StackSurvey::of(rt).held;
        EXPECT_NE(held, nullptr);
        GameObject& crate = *held;
        const Vec3 p = crate.position();
        crate.setPosition({x, p.y, p.z});
        tap();
        frames(150);
        // The frame limit keeps a crate that never comes from hanging the test; the next dropAt()
        // then reports it.
        while (StackSurvey::of(rt).held == nullptr && rt.frameCount() < 100000)
            frames(1);
        return crate;
    }

    int notePlays(int n) { return sound("Perfects/Notes/Note" + std::to_string(n)).playCount(); }
    const std::string& streakShown() { return label("Streak").text; }
};

TEST_F(PerfectDropsTest, OffsetsJustInsideTheWindowArePerfectAndJustOutsideAreNot)
{
    struct Case {
        float offset;  // of the second crate from the first, which stands on the ground's centre
        bool perfect;
    };
    const Case cases[] = {
        {0.0f, true}, {kWindow - 0.01f, true}, {-(kWindow - 0.01f), true},
        {kWindow + 0.01f, false}, {-(kWindow + 0.01f), false}, {0.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        resetGameRunWideValues();
        loadLevel();
        frames(2);
        // Reloading brings a manager that swings again, so the speed is cleared for each case.
        manager->move_Speed = 0.0f;
        dropAt(0.0f);
        ASSERT_EQ(judge().perfects(), 1);  // on the ground's centre
        // The first crate already made one perfect drop. At 0.11 the count goes to 2, at 0.13 it
        // stays at 1 and the streak falls to 0, yet nothing is lost, since the crate still stands
        // on the tower.
        dropAt(c.offset);
        EXPECT_EQ(judge().perfects(), c.perfect ? 2 : 1);
        EXPECT_EQ(judge().streak(), c.perfect ? 2 : 0);
        EXPECT_EQ(judge().lost(), 0);
    }
}

TEST_F(PerfectDropsTest, APerfectCrateIsLinedUpOnTheCrateBelowAndAnotherIsLeftWhereItLands)
{
    GameObject& base = dropAt(0.0f);
    // Dropped 0.108 off centre, inside the window, so it must be moved into line; the next one,
    // 0.3 off, must keep its offset.
    GameObject& snapped = dropAt(kWindow * 0.9f);
    EXPECT_NEAR(snapped.position().x, base.position().x, 1e-3f);
    EXPECT_NEAR(snapped.angle(), 0.0f, 1e-3f);
    GameObject& offCentre = dropAt(snapped.position().x + 0.3f);
    EXPECT_NEAR(offCentre.position().x - snapped.position().x, 0.3f, 0.05f);
}

TEST_F(PerfectDropsTest, TheStreakGrowsWithRisingNotesAndAMissEndsItWithItsOwnSound)
{
    std::vector<int> streaks;
    // The listener is static and captures a local vector, so it has to be cleared before the test
    // returns.
    PerfectDrops::setPerfectListener([&](int streak) { streaks.push_back(streak); });
    for (int i = 0; i < 3; ++i)
        dropAt(0.0f);
    EXPECT_EQ(judge().streak(), 3);
    EXPECT_EQ(streakShown(), "x3");
    EXPECT_EQ(streaks, (std::vector<int>{1, 2, 3}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(notePlays(n), 1) << "note " << n;
    EXPECT_EQ(notePlays(4), 0);
    EXPECT_EQ(sound("Perfects/Miss").playCount(), 0);

    dropAt(0.35f);  // not perfect, still on the tower
    EXPECT_EQ(judge().streak(), 0);
    EXPECT_EQ(judge().bestStreak(), 3);
    EXPECT_EQ(sound("Perfects/Miss").playCount(), 1);
    EXPECT_FALSE(rt.find("Streak")->activeSelf());

    // A new streak starts again from the lowest note.
    const GameObject& top = *StackSurvey::of(rt).top;
    // Aimed at the off-centre crate now on top, because each drop is judged against the crate
    // below it and not the ground's centre.
    dropAt(top.position().x);
    EXPECT_EQ(judge().streak(), 1);
    EXPECT_EQ(notePlays(1), 2);
    EXPECT_EQ(judge().perfects(), 4);
    PerfectDrops::setPerfectListener({});
}

TEST_F(PerfectDropsTest, TheNoteStopsRisingAtTheOctave)
{
    // Ten perfect drops for eight notes: streaks 8, 9 and 10 all play the last note, which gives
    // it three plays and the seventh one.
    for (int i = 0; i < kNotes + 2; ++i)
        dropAt(0.0f);
    ASSERT_EQ(judge().streak(), kNotes + 2);
    EXPECT_EQ(notePlays(kNotes), 3);
    EXPECT_EQ(notePlays(kNotes - 1), 1);
}

TEST_F(PerfectDropsTest, ACrateThatMissesTheTowersTopIsLostAndEndsTheStreak)
{
    dropAt(0.0f);
    dropAt(0.0f);
    // Far enough out to pass the tower altogether; the best streak keeps the 2 reached before.
    dropAt(1.7f);  // beside the tower, onto the ground
    EXPECT_EQ(judge().lost(), 1);
    EXPECT_EQ(judge().streak(), 0);
    EXPECT_EQ(judge().bestStreak(), 2);
}

}  // namespace
}  // namespace cs::test
