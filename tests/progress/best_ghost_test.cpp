// The best run's ghost tower: each crate's resting place packed into one
// stored integer, drawn from the store as sprites with no physics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "level/SavedProgress.h"
#include "platform/core/Components.h"
#include "platform/store/SettingsStore.h"
#include "progress/BestGhost.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs {
namespace {

// A tall, leaning tower of 1000 crates: every crate comes back within the
// packing's steps, and the top is where it was (heights do not drift).
TEST(BestGhost, PackedRestingPlacesComeBackWithoutDrift)
{
    std::vector<BestGhost::Rest> tower;
    for (int i = 0; i < 1000; ++i)
        tower.push_back({0.37f * std::sin(i * 0.1f), -5.5f + i * 1.0013f, 0.02f * std::cos(i * 0.7f)});
    tower.push_back({-3.2f, -5.5f, 1.5707963f + 0.1f});  // a crate on its side, beside the first
    int base = 0;
    const std::vector<int> packed = BestGhost::pack(tower, base);
    ASSERT_EQ(packed.size(), tower.size());
    const std::vector<BestGhost::Rest> back = BestGhost::unpack(packed, base);
    ASSERT_EQ(back.size(), tower.size());
    // Unpacked in order of height; compare with the tower sorted the same way.
    std::vector<BestGhost::Rest> sorted = tower;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.y < b.y; });
    for (std::size_t i = 0; i < back.size(); ++i) {
        ASSERT_NEAR(back[i].y, sorted[i].y, 1.0 / 128 + 1e-3) << i;
        ASSERT_NEAR(back[i].x, sorted[i].x, 1.0 / 1024 + 1e-4) << i;
    }
    const auto onItsSide = std::find_if(back.begin(), back.end(), [](auto& r) { return r.x < -3.0f; });
    ASSERT_NE(onItsSide, back.end());
    EXPECT_NEAR(onItsSide->angle, 0.1f, 1.0 / 512 + 1e-4) << "a square on its side looks as one tilted 0.1";
}

struct Outcome {
    int code = 0;
    std::string out;
};

Outcome run(Options o)
{
    resetGameRunWideValues();
    Game game(std::move(o));
    ::testing::internal::CaptureStdout();
    Outcome r;
    r.code = game.run();
    r.out = ::testing::internal::GetCapturedStdout();
    resetGameRunWideValues();
    return r;
}

int ghostsIn(Game& game)
{
    int n = 0;
    game.runtime().forEachLive([&](GameObject& o) {
        if (o.name().rfind("GhostCrate", 0) == 0) {
            EXPECT_EQ(o.get<Body>(), nullptr) << "a ghost costs no physics";
            n += o.isVisible() ? 1 : 0;
        }
    });
    return n;
}

// None before the first run ends; after a lost run, its tower stands behind
// the next; the setting hides it.
TEST(BestGhost, TheLostRunsTowerStandsBehindTheNextUnlessHidden)
{
    const std::string dir = test::ShippedGame::freshDataDir();
    Options o;
    o.scene = "Endless";
    o.headless = true;
    o.dataDir = dir;
    o.frames = 30;
    auto ghostsAtStart = [&] {
        resetGameRunWideValues();
        Game game(o);
        EXPECT_EQ(game.setUp(), "");
        EXPECT_EQ(game.start(), 0);
        game.frame();
        const int n = ghostsIn(game);
        game.finish();
        resetGameRunWideValues();
        return n;
    };
    EXPECT_EQ(ghostsAtStart(), 0);

    Options lose = o;
    lose.autoplay = true;
    lose.frames = 2400;
    for (long f = 1200; f <= 1700; f += 7)
        lose.tapFrames.push_back(f);  // taps in a hurry from the 7th crate on: the tower falls
    lose.report = true;
    const Outcome lost = run(lose);
    ASSERT_NE(lost.out.find("\"result\":\"gameover\""), std::string::npos) << lost.out;
    const int stored = SettingsStore(dir + "/settings.db").getInt("GhostEndlessCrates");
    ASSERT_GT(stored, 2);

    EXPECT_EQ(ghostsAtStart(), stored);
    SettingsStore(dir + "/settings.db").setInt(SavedProgress::kGhostHidden, 1);
    EXPECT_EQ(ghostsAtStart(), 0);

    // The pause screen's settings switch it during a run, and the choice is kept.
    resetGameRunWideValues();
    Options paused = o;
    paused.frames = 400;
    paused.presses = {{30, "Canvas/HUD/Pause"}, {40, "Canvas/Pause/SettingsButton"}, {50, "Canvas/Settings/Ghost"},
                      {60, "Canvas/Settings/Ghost"}};
    Game game(paused);
    ASSERT_EQ(game.setUp(), "");
    ASSERT_EQ(game.start(), 0);
    std::vector<int> seen;
    for (int f = 1; f <= 70; ++f) {
        game.frame();
        if (f == 49 || f == 55 || f == 65)
            seen.push_back(ghostsIn(game));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, stored, 0}));
    EXPECT_EQ(game.runtime().find("Canvas/Settings/Ghost/Label")->get<Text>()->text, "Best's ghost: Off");
    game.finish();
    resetGameRunWideValues();
    EXPECT_EQ(SettingsStore(dir + "/settings.db").getInt(SavedProgress::kGhostHidden), 1);
}

}  // namespace
}  // namespace cs
