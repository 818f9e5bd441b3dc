#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/CameraFollow.h"
#include "camera/CrashPullBack.h"
#include "level/Checkpoint.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "stacking/BoxDie.h"
#include "stacking/BoxScript.h"
#include "tower/StackSurvey.h"
#include "tests/scenarios/BotPlay.h"

namespace cs::test {
namespace {

constexpr long kFrameCap = 60L * 60 * 10;

std::vector<std::string> goalLevels()
{
    std::vector<std::string> out;
    for (int n = 1; n <= 10; ++n)
        out.push_back("Level" + std::to_string(n));
    return out;
}

std::vector<GameObject*> crates(Runtime& rt)
{
    std::vector<GameObject*> out;
    rt.forEachLive([&](GameObject& o) {
        if (o.tag() == "Box" && o.get<BoxScript>() != nullptr)
            out.push_back(&o);
    });
    return out;
}

// The shipped levels, played by the bot with a fixed seed.
TEST(ShippedLevels, TheBotCompletesEveryGoalLevelCountingEachCrateOnceAtThreeCoinsApiece)
{
    for (const std::string& name : goalLevels()) {
        SCOPED_TRACE(name);
        ShippedGame game(name);
        Checkpoint* marker = game.rt().find("Marker")->get<Checkpoint>();
        ASSERT_NE(marker, nullptr);
        const int goal = marker->boxesLeft;

        playWithBot(game, kFrameCap);

        EXPECT_TRUE(GameManager::LevelCompleted);
        EXPECT_FALSE(GameManager::gameover);
        const GameManager& manager = *GameManager::instan;
        EXPECT_EQ(manager.surv, goal);
        EXPECT_EQ(static_cast<int>(crates(game.rt()).size()), goal) << "every crate dropped, none counted twice";
        EXPECT_EQ(game.rt().store().getInt(SavedProgress::kTotalCoins), 3 * goal);
        EXPECT_EQ(game.rt().find("Canvas/LevelComplete/Coins")->get<Text>()->text, "+" + std::to_string(3 * goal));
        EXPECT_EQ(game.rt().find("Canvas/HUD/GoalPill/Goal")->get<Text>()->text, "X 0");
        EXPECT_TRUE(game.rt().find("Canvas/LevelComplete")->isVisible());
    }
}

TEST(ShippedLevels, EachLevelNamesTheNextAndAsksForMoreCratesAtAFasterSwing)
{
    const std::vector<std::string> names = goalLevels();
    int previousGoal = 0;
    float previousSpeed = 0.0f;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ShippedGame game(names[i]);
        const int goal = game.rt().find("Marker")->get<Checkpoint>()->boxesLeft;
        const GameManager& manager = *game.rt().find("Manager")->get<GameManager>();
        std::string next = manager.LevelName;
        if (next == "Bonus") {  // the bonus round sits between two goal levels
            ShippedGame bonus("Bonus");
            next = bonus.rt().find("Manager")->get<GameManager>()->LevelName;
        }
        EXPECT_EQ(next, i + 1 < names.size() ? names[i + 1] : "Endless");
        EXPECT_GT(goal, previousGoal);
        EXPECT_GT(std::fabs(manager.move_Speed), previousSpeed);
        EXPECT_TRUE(game.rt().knowsScene(manager.LevelName));
        previousGoal = goal;
        previousSpeed = std::fabs(manager.move_Speed);
    }
    EXPECT_EQ(previousGoal, 25);
}

// A tap while the crate swings beyond the ground's edge: it falls past the
// ground into the crash zone, the run ends a fifth of a second later, lost,
// and no further crate comes.
TEST(ShippedLevels, AnEarlyTapThatMissesTheGroundEndsTheRunLostAndNoMoreCratesCome)
{
    ShippedGame game("Level1");
    GameObject& ground = *game.rt().find("Ground");
    const float missAt = ground.get<BoxCollider>()->size.x / 2 + 0.55f;  // clear of the ground's edge
    auto heldX = [&] {
        const auto all = crates(game.rt());
        return all.empty() ? 0.0f : all.front()->position().x;
    };
    long frame = 0;
    while (frame < 600 && std::fabs(heldX()) < missAt) {
        game.frames(1);
        ++frame;
    }
    ASSERT_EQ(crates(game.rt()).size(), 1u);
    game.tap();

    BoxDie& crashZone = *game.rt().find("CrashZone")->get<BoxDie>();
    while (frame < 600 && game.rt().pendingCalls(crashZone, "RestartGame") == 0) {
        game.frames(1);
        ++frame;
    }
    ASSERT_EQ(game.rt().pendingCalls(crashZone, "RestartGame"), 1) << "the crate never reached the crash zone";
    EXPECT_EQ(crashZone.owner()->get<SoundSource>()->playCount(), 1);
    game.frames(11);
    EXPECT_FALSE(GameManager::gameover) << "ended before 0.2 s";
    game.frames(1);
    EXPECT_TRUE(GameManager::gameover);
    EXPECT_FALSE(GameManager::LevelCompleted);
    game.frames(1);
    EXPECT_FALSE(game.rt().find("Canvas/GameOver")->isVisible()) << "the camera takes its last look first";
    EXPECT_TRUE(game.rt().find("Main Camera")->get<CrashPullBack>()->pulling());
    game.waitForCrashPanel();
    EXPECT_TRUE(game.rt().find("Canvas/GameOver")->isVisible());
    EXPECT_EQ(game.rt().find("Canvas/GameOver/Coins")->get<Text>()->text, "+0");

    game.frames(60 * 5);
    EXPECT_EQ(crates(game.rt()).size(), 1u);
    EXPECT_EQ(GameManager::instan->surv, 0);
}

// The end panels' buttons, pressed as a player would; each says where it goes.
TEST(ShippedLevels, TheEndPanelsButtonsLeadToTheNextLevelTheSameLevelAndTheMainMenu)
{
    struct Case {
        const char* level;
        bool win;
        const char* button;
        const char* scene;
        const char* label;
    };
    const Case cases[] = {
        {"Level1", true, "Canvas/LevelComplete/Next", "Level2", "Next level"},
        {"Level1", true, "Canvas/LevelComplete/Replay", "Level1", "Replay"},
        {"Level1", true, "Canvas/LevelComplete/Menu", "Mainmenu", "Main menu"},
        {"Level10", true, "Canvas/LevelComplete/Next", "Endless", "Play Endless"},
        {"Level1", false, "Canvas/GameOver/Next", "Level2", "Next level"},
        {"Level1", false, "Canvas/GameOver/Replay", "Level1", "Try again"},
        {"Level1", false, "Canvas/GameOver/Menu", "Mainmenu", "Main menu"},
        {"Endless", false, "Canvas/GameOver/Next", "Level1", "Play Level 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.button);
        ShippedGame game(c.level);
        if (c.win) {
            playWithBot(game, kFrameCap);
            ASSERT_TRUE(GameManager::LevelCompleted);
        } else {
            game.frames(1);
            GameManager::instan->GameOver();  // as the crash zone does
            game.waitForCrashPanel();
            game.frames(1);
        }
        EXPECT_EQ(game.rt().find(std::string(c.button) + "/Label")->get<Text>()->text, c.label);
        ASSERT_TRUE(game.press(c.button));
        EXPECT_EQ(game.rt().activeSceneName(), c.scene);
    }
}

// A run of Level9: the 22nd crate completes the level, and then the top of
// the tower falls into the crash zone. The win stands: no game-over panel
// over it, no lost sound, and the run reports complete to the end.
TEST(ShippedLevels, ATowerThatFallsAfterTheLevelIsCompleteLeavesTheRunWon)
{
    ShippedGame game("Level9");
    Runtime& rt = game.rt();
    const SoundSource& lost = *rt.find("Sounds/Lost")->get<SoundSource>();
    const SoundSource& crash = *rt.find("CrashZone")->get<SoundSource>();
    playWithBot(game, 20000, [] { return GameManager::LevelCompleted; });
    ASSERT_TRUE(GameManager::LevelCompleted);
    // The top crate is pushed off the tower, past the ground's edge.
    GameObject& top = *const_cast<GameObject*>(StackSurvey::of(rt).top);
    top.setPosition({top.position().x + 4.0f, top.position().y, 0.0f});
    game.frames(300);
    EXPECT_TRUE(crash.enabled()) << "the fixture's tower reaches the crash zone";
    EXPECT_TRUE(GameManager::LevelCompleted);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_TRUE(rt.find("Canvas/LevelComplete")->activeSelf());
    EXPECT_FALSE(rt.find("Canvas/GameOver")->activeSelf());
    EXPECT_EQ(lost.playCount(), 0);
    EXPECT_EQ(GameManager::instan->surv, 22);
}

// Past the first screens of a tall tower: each crate is made the same height
// above it, counted once, the view stops widening while a crate is still 24
// pixels wide and then climbs with the tower, and the icon column keeps its
// last 21 icons under a count.
TEST(ShippedLevels, TheEndlessLevelKeepsGoingPastSixtyCratesAndKeepsTheTopInView)
{
    ShippedGame game("Endless");
    Runtime& rt = game.rt();
    const GameObject& spawn = *rt.find("Container");
    const float spawnStart = spawn.position().y;
    float spawnAboveTop = 0.0f;
    playWithBot(game, kFrameCap, [&] {
        const StackSurvey crates = StackSurvey::of(rt);
        if (crates.top != nullptr && !crates.anyOnItsWay)
            spawnAboveTop = spawn.position().y - topEdgeOf(*crates.top);
        return GameManager::instan && GameManager::instan->surv > 60;
    });
    const GameManager& manager = *GameManager::instan;
    ASSERT_EQ(manager.surv, 61);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_EQ(static_cast<int>(crates(rt).size()), 61) << "every crate dropped, none counted twice";
    EXPECT_GT(spawn.position().y, spawnStart);
    EXPECT_NEAR(spawnAboveTop, 3.5f, 0.05f) << "the spawn point keeps its height above the tower";

    const float size = manager.ViewCam->size;
    EXPECT_FLOAT_EQ(size, 9.5f + 2.0f * 5) << "five zoom steps, then no more";
    EXPECT_GE(960.0f / (2.0f * size), 24.0f) << "pixels per crate";
    const GameObject& camera = *rt.find("Main Camera");
    const float topEdge = camera.get<CameraFollow>()->targetPos.y + size;
    // 3 units of headroom at the starting size of 9.5, grown with the view.
    EXPECT_NEAR(topEdge - spawn.position().y, 3.0f * size / 9.5f, 0.05f) << "the camera climbs with the tower";

    EXPECT_EQ(rt.find("Canvas/HUD/Tower")->children().size(), 21u);
    EXPECT_EQ(rt.find("Canvas/HUD/TowerCount")->get<Text>()->text, "61");
    EXPECT_EQ(rt.store().getInt(SavedProgress::kTotalCoins), 3 * 61);
}

// The icon column beside the endless tower, watched in every frame as the
// bot builds past the column's height: one column of icons that do not
// overlap and stay inside the panel, and a count above it that says what
// the HUD's count says.
TEST(ShippedLevels, TheEndlessIconColumnStaysOneReadableColumnAndItsCountAgreesWithTheHud)
{
    ShippedGame game("Endless");
    Runtime& rt = game.rt();
    const GameObject& panel = *rt.find("Canvas/HUD/Tower");
    const Vec2 panelSize = panel.get<Image>()->size;
    const Text& towerCount = *rt.find("Canvas/HUD/TowerCount")->get<Text>();
    const Text& hudCount = *rt.find("Canvas/HUD/Count")->get<Text>();
    int disagreements = 0;
    int badLayouts = 0;
    std::string firstProblem;
    playWithBot(game, kFrameCap, [&] {
        if (towerCount.text != hudCount.text && disagreements++ == 0)
            firstProblem += "count " + towerCount.text + " beside a HUD of " + hudCount.text + "; ";
        std::vector<Vec3> icons;
        Vec2 iconSize;
        for (const auto& icon : panel.children()) {
            if (icon->isDestroyed())
                continue;
            icons.push_back(icon->localPosition());
            iconSize = icon->get<Image>()->size;
        }
        bool good = true;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            good = good && icons[i].x == icons[0].x && std::abs(icons[i].x) + iconSize.x / 2 <= panelSize.x / 2 &&
                   std::abs(icons[i].y) + iconSize.y / 2 <= panelSize.y / 2;
            for (std::size_t j = 0; j < i; ++j)
                good = good && std::abs(icons[i].y - icons[j].y) >= iconSize.y;
        }
        if (!good && badLayouts++ == 0)
            firstProblem += "icons out of one column at " + hudCount.text + " crates; ";
        return GameManager::instan->surv >= 30 || GameManager::gameover;
    });
    EXPECT_EQ(GameManager::instan->surv, 30);
    EXPECT_EQ(disagreements, 0) << firstProblem;
    EXPECT_EQ(badLayouts, 0) << firstProblem;
}

// A ruby floats above one crate's resting place; the climb of the marker
// that counts that crate picks it up.
TEST(ShippedLevels, BuildingUpToTheRubyPicksItUp)
{
    ShippedGame game("Level2");
    GameObject& ruby = *game.rt().find("Ruby");
    int countedWhenPicked = -1;
    playWithBot(game, kFrameCap, [&] {
        if (countedWhenPicked < 0 && !ruby.activeSelf())
            countedWhenPicked = GameManager::instan->surv;
        return false;
    });
    EXPECT_EQ(countedWhenPicked, 4);
    EXPECT_FALSE(ruby.activeSelf());
    EXPECT_EQ(game.rt().find("Marker")->get<SoundSource>()->playCount(), 1);
    EXPECT_TRUE(GameManager::LevelCompleted);
}

}  // namespace
}  // namespace cs::test
