#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "app/Autoplay.h"
#include "level/GameManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

constexpr int kRuns = 200;
constexpr int kFramesPerRun = 120;  // a new crate starts at a swing limit: long enough for it to pass the stack
constexpr int kTapsPerRun = 2;
constexpr std::size_t kLevelScenes = 12;  // Level1 … Level10, Bonus, Endless

// What the runtime holds, counted every way it can be reached from outside.
struct Holdings {
    int liveObjects = 0;
    int components = 0;
    int templates = 0;  // run-wide templates and every object inside them
    int physicsBodies = 0;
    int pendingCalls = 0;  // delayed calls still queued, live targets or not

    bool operator==(const Holdings&) const = default;
};

void PrintTo(const Holdings& h, std::ostream* os)
{
    *os << h.liveObjects << " live objects, " << h.components << " components, " << h.templates
        << " template objects, " << h.physicsBodies << " physics bodies, " << h.pendingCalls << " pending calls";
}

int objectsIn(const GameObject& root)
{
    int n = 1;
    for (const auto& child : root.children())
        n += objectsIn(*child);
    return n;
}

Holdings holdings(Runtime& rt)
{
    Holdings h;
    rt.forEachLive([&](GameObject& o) {
        ++h.liveObjects;
        h.components += static_cast<int>(o.components().size());
    });
    h.templates = objectsIn(rt.templates());
    h.physicsBodies = rt.physics().bodyCount();
    h.pendingCalls = static_cast<int>(rt.pendingCallCount());
    return h;
}

// Plays the loaded level for two seconds: the bot drops a crate or two, so the
// level is left with crates in the air and landing calls still pending.
int playBriefly(ShippedGame& game)
{
    Autoplay bot(game.rt());
    int taps = 0;
    for (int frame = 0; frame < kFramesPerRun; ++frame) {
        const bool tap = bot.wantsTap() && taps < kTapsPerRun;
        taps += tap ? 1 : 0;
        game.rt().frame(ShippedGame::kFrame, tap ? test::tap() : InputSnapshot{});
    }
    return taps;
}

// Every other run replays the level, the rest go on to the next one, round
// and round the shipped levels in one process. Each visit of a level must
// start holding exactly what its first visit held: anything the runtime keeps
// from an earlier run (objects, bodies, calls, copies of templates) shows up
// as a difference. A sanitizer build also checks for leaks at exit.
TEST(Soak, TwoHundredReplaysAndNextLevelsEachStartHoldingWhatTheLevelsFirstVisitHeld)
{
    ShippedGame game("Level1");
    Runtime& rt = game.rt();
    // The bonus round draws its ruby from the tick count; a fixed clock draws the same every visit.
    rt.setTickSource([] { return std::uint64_t{1000}; });

    std::map<std::string, Holdings> firstVisit;
    int taps = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " in " + rt.activeSceneName());
        const Holdings now = holdings(rt);
        if (auto [first, isNew] = firstVisit.emplace(rt.activeSceneName(), now); !isNew) {
            EXPECT_EQ(now, first->second);
        }

        taps += playBriefly(game);

        GameManager* manager = GameManager::instan.get();
        ASSERT_NE(manager, nullptr) << "no level manager registered";
        const bool goOn = run % 2 == 1;
        const std::string expected = goOn ? manager->LevelName : rt.activeSceneName();
        if (goOn)
            manager->NextLevel();
        else
            manager->RestartLevel();
        rt.frame(ShippedGame::kFrame, {});  // the load happens at the end of the frame
        ASSERT_EQ(rt.activeSceneName(), expected);
    }
    EXPECT_EQ(firstVisit.size(), kLevelScenes) << "the runs went round every level";
    EXPECT_GE(taps, kRuns) << "the bot dropped crates";
}

}  // namespace
}  // namespace cs::test
