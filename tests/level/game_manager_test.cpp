/*
 * Loads a small level through the fixture and calls its manager directly, then checks flags,
 * labels, sounds and the stored balance. loadLevel creates the manager, and the first frame after
 * it runs the manager's start; MoveCamera then counts a box, and GameOver or LevelComplete ends
 * the run. The flags, the registration and the balance copy are static and outlive a level, so
 * tests that need a second fresh run reset them before loading again. Coins go both to the level's
 * own count and to the store, and both sums are limited to the int range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "level/CoinArithmetic.h"
#include "level/SavedProgress.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {
namespace {

class GameManagerTest : public LevelFixture {};

TEST_F(GameManagerTest, CreationClearsTheRunFlagsRegistersAndCopiesTheThirteenCratesInOrder)
{
    // The flags are static, so a finished level leaves them set; raising them here shows that
    // creating the next manager clears them.
    GameManager::gameover = true;
    GameManager::LevelCompleted = true;
    GameManager::countbool = true;
    loadLevel();  // the run's first level has set the templates from the store
    // Only the run's first level reads the store into the templates. A template switched on
    // afterwards must survive the second load, so crate 0, on by default, and crate 5 are both
    // active among the copies below.
    crates[5]->setActive(true);  // as the shop would have left it
    loadLevel();

    EXPECT_FALSE(GameManager::gameover);
    EXPECT_FALSE(GameManager::LevelCompleted);
    EXPECT_FALSE(GameManager::countbool);
    EXPECT_EQ(GameManager::instan.get(), manager);
    EXPECT_FALSE(rt.find("Canvas/GameOver")->activeSelf());
    EXPECT_FALSE(rt.find("Canvas/LevelComplete")->activeSelf());
    EXPECT_FALSE(rt.find("Sounds/Won")->activeSelf());

    const auto& copies = rt.find("Camera/Container")->children();
    ASSERT_EQ(copies.size(), 13u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // The order matters because a crate's index is also its number in the store keys and in
        // crateInPlay.
        EXPECT_EQ(copies[i]->name(), "Crate" + std::to_string(i));
        EXPECT_EQ(copies[i]->activeSelf(), i == 0 || i == 5) << i;
    }
    // Copies take the template's position relative to the container.
    EXPECT_FLOAT_EQ(copies[0]->position().y, 5.0f);
}

TEST_F(GameManagerTest, TheFirstLevelOfARunSwitchesOnTheStoredCrateAndLaterLevelsLeaveTheTemplatesAlone)
{
    rt.store().setInt(SavedProgress::crateKey(4), SavedProgress::Equipped);
    // A crate that is owned but not equipped must stay off, so only crate 4 is active after the
    // load.
    rt.store().setInt(SavedProgress::crateKey(2), SavedProgress::OwnedNotEquipped);
    loadLevel();
    for (std::size_t i = 0; i < crates.size(); ++i)
        EXPECT_EQ(crates[i]->activeSelf(), i == 4) << i;
    EXPECT_EQ(manager->crateInPlay(), 4);

    // The store still says crate 4 is equipped, but the second load goes by the templates and
    // finds crate 0. Reading the store again here would undo the shop's change.
    crates[4]->setActive(false);  // the shop unequips it during the run
    crates[0]->setActive(true);
    loadLevel();
    EXPECT_EQ(manager->crateInPlay(), 0);
    EXPECT_TRUE(crates[0]->activeSelf());
    EXPECT_EQ(rt.store().getInt(SavedProgress::crateKey(4)), SavedProgress::Equipped) << "nothing is written";
}

TEST_F(GameManagerTest, ASecondManagerLeavesTheLiveRegistrationAlone)
{
    loadLevel();
    GameObject extra("Second");
    extra.add<GameManager>();
    GameObject* copy = rt.instantiate(extra);
    EXPECT_EQ(GameManager::instan.get(), manager);
    // Makes sure the copy has a manager of its own; otherwise the check above would prove nothing.
    EXPECT_NE(copy->get<GameManager>(), manager);
}

TEST_F(GameManagerTest, StartStartsTheMusicLoadsTheBalanceAndResetsTheTimeScale)
{
    rt.store().setInt(SavedProgress::kTotalCoins, 41);
    // A time scale of 0 is what a paused game leaves behind; the new level has to start in spite
    // of it and set the scale back to 1.
    rt.setTimeScale(0.0f);
    loadLevel();
    frames(1);
    EXPECT_TRUE(rt.find("Sounds/Music")->activeSelf());
    EXPECT_TRUE(sound("Sounds/Music").isPlaying());
    EXPECT_EQ(GameManager::TotalCoins, 41);
    EXPECT_EQ(rt.timeScale(), 1.0f);
    // The HUD shows the coins of this level, so it starts at 0 although the balance is 41.
    EXPECT_EQ(label("Canvas/Coins").text, "0");
    EXPECT_EQ(label("Canvas/Count").text, "0");
}

TEST_F(GameManagerTest, EachCountedBoxPaysThreeCoinsAndStoresTheBalanceAtOnce)
{
    rt.store().setInt(SavedProgress::kTotalCoins, 10);
    loadLevel();
    frames(1);

    // Despite its name, MoveCamera is the call that counts a box and pays for it. No frame runs
    // before the checks, so the balance is stored and the coin label rewritten within the call, 10
    // + 3 = 13.
    manager->MoveCamera();
    EXPECT_EQ(manager->Coins, 3);
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 13);
    EXPECT_TRUE(rt.log().contains("coin total: 13 (this level: 3)"));
    EXPECT_EQ(label("Canvas/Coins").text, "3");
    EXPECT_EQ(sound("Canvas/CoinIcon").playCount(), 1);

    manager->MoveCamera();
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 16);
    EXPECT_EQ(manager->surv, 2);
    // The box count label is read only after a frame, unlike the coin label, which was already
    // right inside the call.
    frames(1);
    EXPECT_EQ(label("Canvas/Count").text, "2");
}

TEST_F(GameManagerTest, ZoomStepsComeOnEveryThirdBoxOnlyWhenEnabled)
{
    struct Case {
        bool enabled;
        std::vector<float> sizeAfterBox;  // camera size after boxes 1..6
    };
    // With zoom on, the third box takes the size from 7 to 9 and the sixth from 9 to 11; the boxes
    // between leave it alone. With zoom off it stays at 7.
    const Case cases[] = {
        {true, {7, 7, 9, 9, 9, 11}},
        {false, {7, 7, 7, 7, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled ? "zoom on" : "zoom off");
        resetGameRunWideValues();
        rt.log().clear();
        loadLevel();
        frames(1);  // the follower takes its target
        // This has to follow loadLevel, because creating the manager clears the flag.
        GameManager::countbool = c.enabled;
        Camera& cam = *manager->ViewCam;
        const CameraFollow& follow = *rt.find("Camera")->get<CameraFollow>();
        const float targetY = follow.targetPos.y;
        for (std::size_t box = 0; box < c.sizeAfterBox.size(); ++box) {
            manager->MoveCamera();
            EXPECT_FLOAT_EQ(cam.size, c.sizeAfterBox[box]) << "box " << box + 1;
        }
        frames(1);  // the follower sees its camera widen
        // The follower raises its target by as much as the camera size has grown: 11 - 7 = 4 after
        // two steps.
        const float lift = c.enabled ? 4.0f : 0.0f;
        EXPECT_FLOAT_EQ(follow.targetPos.y, targetY + lift);
        EXPECT_EQ(rt.log().count("Working"), c.enabled ? 2 : 0);
        // The zoom counter starts again at each step, so six boxes leave it at 0; with zoom off
        // nothing restarts it and it reaches 6.
        EXPECT_EQ(manager->zoomCount(), c.enabled ? 0 : 6);
        EXPECT_EQ(manager->Coins, 18);  // coins whatever the zoom
    }
}

TEST_F(GameManagerTest, CountingGoesOnAfterTheRunHasEnded)
{
    loadLevel();
    frames(1);
    // The second end call changes nothing about how the run ended, and neither of them stops the
    // paying.
    manager->GameOver();
    manager->LevelComplete();
    manager->MoveCamera();
    EXPECT_EQ(manager->Coins, 3);
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 3);
    EXPECT_EQ(label("Canvas/Coins").text, "3");
}

TEST_F(GameManagerTest, RepeatedEndsKeepThePanelsAndOnlyGameOverReplaysItsSound)
{
    loadLevel();
    frames(1);
    manager->LevelComplete();
    // A box between the two completions pays 3 coins, so the panel's line has to read +3 by the
    // end and not the 0 of the first completion.
    manager->MoveCamera();
    manager->LevelComplete();
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_TRUE(rt.find("Canvas/LevelComplete")->activeSelf());
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "+3");
    EXPECT_EQ(sound("Sounds/Won").playCount(), 1);  // activating an active object does nothing
    EXPECT_FALSE(rt.find("Sounds/Music")->activeSelf());

    resetGameRunWideValues();
    loadLevel();
    frames(1);
    manager->GameOver();
    manager->GameOver();
    EXPECT_TRUE(GameManager::gameover);
    // The lost sound is played by a call each time, so the repeat is heard; the won sound starts
    // when its object is activated, which happens once.
    EXPECT_EQ(sound("Sounds/Lost").playCount(), 2);
    EXPECT_EQ(label("Canvas/GameOver/Coins").text, "+0");
}

// A run ends once, and the first end stays: a crash after the win, or a
// crate counted down to zero after the crash, changes neither the flags nor
// the panel nor the sounds.
TEST_F(GameManagerTest, AnEndedRunStaysEndedAsItEnded)
{
    loadLevel();
    frames(1);
    manager->LevelComplete();
    manager->GameOver();
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_FALSE(rt.find("Canvas/GameOver")->activeSelf());
    EXPECT_EQ(sound("Sounds/Lost").playCount(), 0);

    resetGameRunWideValues();
    loadLevel();
    frames(1);
    manager->GameOver();
    manager->MoveCamera();
    manager->LevelComplete();
    EXPECT_TRUE(GameManager::gameover);
    EXPECT_FALSE(GameManager::LevelCompleted);
    EXPECT_FALSE(rt.find("Canvas/LevelComplete")->activeSelf());
    EXPECT_EQ(sound("Sounds/Won").playCount(), 0);
    EXPECT_EQ(manager->Coins, 3) << "the late crate is still paid";
}

TEST_F(GameManagerTest, ARunEndingWithNoCoinsShowsPlusZero)
{
    loadLevel();
    frames(1);
    manager->GameOver();
    EXPECT_EQ(label("Canvas/GameOver/Coins").text, "+0");
}

TEST_F(GameManagerTest, TheRewardIsPaidOnTheStoredBalanceBeforeAnyLevelAndAfterOneIsLeft)
{
    rt.store().setInt(SavedProgress::kTotalCoins, 7);
    // The reward is 50 and is added to the stored 7. The call is static and takes the store, so it
    // works without a level.
    EXPECT_EQ(GameManager::rewarded(rt.store()), 57) << "no level manager has registered yet";
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 57);
    EXPECT_EQ(GameManager::TotalCoins, 57);

    loadLevel();
    frames(1);
    // Adopting another scene destroys the level and its manager, which empties the registration
    // handle by itself.
    rt.adoptScene("Elsewhere", std::make_unique<GameObject>("Scene"));  // the level is left
    EXPECT_FALSE(GameManager::instan);
    // The reward must start from the stored 57, giving 107; starting from this copy would give -43
    // + 50 = 7 and wipe out the player's coins.
    GameManager::TotalCoins = -43;  // a purchase outside any level lowers only the copy
    EXPECT_EQ(GameManager::rewarded(rt.store()), 107);
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 107);
}

TEST_F(GameManagerTest, ARewardInALevelCountsAmongTheRunsCoinsOnTheHudAndTheShownPanel)
{
    loadLevel();
    frames(1);
    // Five boxes pay 15 and the reward adds 50, which makes 65 in the store, in the level's count,
    // on the HUD and on the panel that is up.
    for (int i = 0; i < 5; ++i)
        manager->MoveCamera();
    manager->GameOver();
    GameManager::rewarded(rt.store());
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 65);
    EXPECT_EQ(manager->Coins, 65);
    EXPECT_EQ(label("Canvas/Coins").text, "65");
    EXPECT_EQ(label("Canvas/GameOver/Coins").text, "+65");
    EXPECT_EQ(label("Canvas/LevelComplete/Coins").text, "") << "a panel that is not up keeps its line";
}

// UBSan (make sanitize) stops at a signed overflow here should the adding ever wrap.
TEST_F(GameManagerTest, ABalanceNearTheTopStopsAtTheLargest32BitValue)
{
    // Seven below the largest int: two boxes bring it to 2147483646, and the third would pass the
    // top, so the balance stops at 2147483647 while the level's count still reaches 5 * 3 = 15.
    rt.store().setInt(SavedProgress::kTotalCoins, 2147483640);
    loadLevel();
    frames(1);
    for (int box = 0; box < 5; ++box)
        manager->MoveCamera();
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 2147483647);
    EXPECT_EQ(manager->Coins, 15) << "the level's own count is untouched";
    EXPECT_EQ(GameManager::rewarded(rt.store()), 2147483647);
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 2147483647);
}

TEST(CoinArithmetic, AddingAndSpendingStopAtThe32BitBounds)
{
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    EXPECT_EQ(addCoins(10, 3), 13);
    // The sum would be one above the top and is held there instead of wrapping to a negative
    // balance.
    EXPECT_EQ(addCoins(top - 2, 3), top);
    EXPECT_EQ(addCoins(top, 50), top);
    EXPECT_EQ(addCoins(bottom + 1, -5), bottom);
    EXPECT_EQ(spendCoins(100, 50), 50);
    EXPECT_EQ(spendCoins(bottom + 10, 50000), bottom);
    // Spending a negative amount adds, so spending needs the upper bound as well as the lower one.
    EXPECT_EQ(spendCoins(top, -1), top);
}

TEST_F(GameManagerTest, NextAndRestartClickAndAskForTheirScenes)
{
    std::vector<std::string> loaded;
    // Stands in for the scene files: it notes each name asked for and hands back an empty scene.
    // The list after it names the scenes the game knows.
    rt.setSceneSource(
        [&](const std::string& name, LoadedScene& out) {
            loaded.push_back(name);
            out.objects = std::make_unique<GameObject>("Scene");
            return std::string();
        },
        {"Level", "Next"});
    loadLevel();
    frames(1);
    manager->RestartLevel();
    // The click is checked before the next frame, because the scene change in that frame removes
    // the level together with its sound objects.
    EXPECT_EQ(sound("Sounds/Click").playCount(), 1);
    frames(1);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});

    // The restart replaced the level with the empty scene, so a new level and manager are needed.
    // loadLevel does not go through the scene source and adds no name to the list.
    loadLevel();
    frames(1);
    manager->NextLevel();
    frames(1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level", "Next"}));
}

}  // namespace
}  // namespace cs::test
