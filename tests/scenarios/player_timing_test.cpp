// The bot with a player's timing, as the bench's win curve plays it: it waits
// a reaction time after each crate appears, then taps as the crate crosses
// the top crate, early or late by its timing error.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/Autoplay.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "tower/StackSurvey.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

struct Drop {
    int frame = 0;
    int framesHeld = 0;  // from the crate's first frame held to the tap
    float offset = 0.0f; // of the held crate from the top crate (or the ground's middle) at the tap
};

// Level1's first crates, dropped by the timed bot.
std::vector<Drop> dropsOf(float reaction, float timingError, std::uint32_t seed)
{
    ShippedGame game("Level1");
    Autoplay bot(game.rt());
    bot.setPlayerTiming(reaction, timingError, seed);
    std::vector<Drop> drops;
    const void* held = nullptr;
    int heldSince = 0;
    for (int frame = 0; frame < 60 * 60 && GameManager::runIsOn() && drops.size() < 4; ++frame) {
        const StackSurvey crates = StackSurvey::of(game.rt());
        if (crates.held != nullptr && crates.held != held && !crates.anyOnItsWay) {
            held = crates.held;
            heldSince = frame;
        }
        const bool tapping = bot.wantsTap();
        if (tapping) {
            const float top = crates.top != nullptr ? crates.top->position().x
                                                    : game.rt().findWithTag("Platform")->position().x;
            drops.push_back({frame, frame - heldSince, crates.held->position().x - top});
        }
        game.rt().frame(ShippedGame::kFrame, tapping ? tap() : InputSnapshot{});
    }
    return drops;
}

TEST(PlayerTiming, WithoutTimingErrorEachTapIsOnTheTopCrateAfterTheReaction)
{
    const float halfFrameOfSwing = 0.5f * 2.0f * ShippedGame::kFrame + 1e-3f;  // Level1 swings at 2 a second
    const std::vector<Drop> drops = dropsOf(0.35f, 0.0f, 1);
    ASSERT_EQ(drops.size(), 4u);
    for (const Drop& d : drops) {
        EXPECT_LE(std::fabs(d.offset), halfFrameOfSwing) << "frame " << d.frame;
        EXPECT_GE(d.framesHeld, static_cast<int>(0.5f * 0.35f * 60.0f)) << "frame " << d.frame << ": no reaction";
    }
}

TEST(PlayerTiming, ATimingErrorMissesByTheSwingItTakesAndTheSameSeedMissesAlike)
{
    const float swing = 2.0f;
    const float timingError = 0.06f;
    const std::vector<Drop> drops = dropsOf(0.35f, timingError, 7);
    ASSERT_EQ(drops.size(), 4u);
    float largest = 0.0f;
    for (const Drop& d : drops) {
        // Never beyond the draw's clip of three spreads, plus a frame of swing.
        EXPECT_LE(std::fabs(d.offset), swing * (3.0f * timingError + ShippedGame::kFrame)) << "frame " << d.frame;
        largest = std::max(largest, std::fabs(d.offset));
    }
    EXPECT_GT(largest, swing * ShippedGame::kFrame) << "the timing error should move some tap off the top crate";

    const std::vector<Drop> again = dropsOf(0.35f, timingError, 7);
    ASSERT_EQ(again.size(), drops.size());
    for (std::size_t i = 0; i < drops.size(); ++i)
        EXPECT_EQ(again[i].frame, drops[i].frame);
    const std::vector<Drop> other = dropsOf(0.35f, timingError, 8);
    bool differs = other.size() != drops.size();
    for (std::size_t i = 0; !differs && i < drops.size(); ++i)
        differs = other[i].frame != drops[i].frame;
    EXPECT_TRUE(differs) << "another seed, other taps";
}

}  // namespace
}  // namespace cs::test
