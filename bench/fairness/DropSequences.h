#pragma once

// The pinned drop sequences of the fairness figure: towers built as a player
// builds them, crate by crate, each dropped from a hold above the tower with
// an offset, and every crate's gravity drawn again (2 or 3) at each tap, as
// the game does. Both the game's world (bench_figures fairness) and the
// reference (bench_fairness_reference, plain Box2D) play the same ones.
//
// Only integer arithmetic on a fixed generator, so that every machine and
// compiler draws the same sequences (std::uniform_*_distribution is not
// pinned by the standard).
//
// With steady gravity each crate keeps the scale its own tap drew, and the
// taps after it leave it alone: the same towers without the re-roll, to
// tell how much of a disagreement the re-roll brings.

#include <cstdint>
#include <random>
#include <vector>

namespace cs::bench::fairness {

// The game's crate and ground (data/templates.json, the levels' "Platform").
constexpr float kCrate = 0.985f;
constexpr float kCrateFriction = 0.9f;
constexpr float kGroundWidth = 3.2f;
constexpr float kGroundFriction = 0.9f;
constexpr float kGravity = -9.81f;
constexpr float kGroundTop = 0.0f;
constexpr float kDropClearance = 3.5f;  // the endless spawn point above the tower's top
constexpr float kFallAndLand = 1.6f;    // seconds from the tap to the next crate (a fall, and 1 s as the game waits)
constexpr float kSettle = 5.0f;         // seconds after the last crate before the tower is judged
constexpr float kStep = 1.0f / 60.0f;

struct Drop {
    float offset = 0.0f;        // x of the crate's centre against the ground's
    float holdSeconds = 0.0f;   // how long it hangs before the tap
    std::vector<int> gravity;   // the scale the tap gives each crate made so far (this one last)
};

struct Sequence {
    int id = 0;
    std::vector<Drop> drops;
};

inline float unit(std::mt19937& g) { return static_cast<float>(g() >> 8) * (1.0f / 16777216.0f); }

inline Sequence makeSequence(int id, int crates, float maxOffset)
{
    std::mt19937 g(static_cast<std::uint32_t>(1000 + id));
    Sequence s;
    s.id = id;
    for (int i = 0; i < crates; ++i) {
        Drop d;
        d.offset = (2.0f * unit(g) - 1.0f) * maxOffset;
        d.holdSeconds = 0.2f + 1.2f * unit(g);
        for (int j = 0; j <= i; ++j)
            d.gravity.push_back(2 + static_cast<int>(g() & 1u));
        s.drops.push_back(d);
    }
    return s;
}

// 200 towers of 20 crates at offsets up to 0.3, and 60 of 30 at up to 0.25.
inline std::vector<Sequence> pinnedSequences()
{
    std::vector<Sequence> out;
    for (int i = 0; i < 200; ++i)
        out.push_back(makeSequence(i, 20, 0.3f));
    for (int i = 0; i < 60; ++i)
        out.push_back(makeSequence(200 + i, 30, 0.25f));
    return out;
}

// Where crate i rests in a tower that stands.
inline float restingY(int i) { return kGroundTop + (static_cast<float>(i) + 0.5f) * kCrate; }

// A tower stands when no crate has come down by half a crate or more from
// its place in it.
enum class Gravity { RerolledEveryTap, Steady };

template <class World>
bool playAndJudge(World& world, const Sequence& s, Gravity gravity)
{
    std::vector<typename World::Id> crates;
    auto run = [&](float seconds) {
        for (float t = 0.0f; t + 1e-4f < seconds; t += kStep)
            world.step(kStep);
    };
    for (std::size_t i = 0; i < s.drops.size(); ++i) {
        const Drop& d = s.drops[i];
        const float top = kGroundTop + static_cast<float>(i) * kCrate;
        crates.push_back(world.addCrate(d.offset, top + kDropClearance + 0.5f * kCrate));
        run(d.holdSeconds);
        if (gravity == Gravity::Steady)
            world.setGravityScale(crates[i], static_cast<float>(d.gravity[i]));
        else
            for (std::size_t j = 0; j < crates.size(); ++j)
                world.setGravityScale(crates[j], static_cast<float>(d.gravity[j]));
        run(kFallAndLand);
    }
    run(kSettle);
    for (std::size_t i = 0; i < crates.size(); ++i)
        if (world.y(crates[i]) < restingY(static_cast<int>(i)) - 0.5f * kCrate)
            return false;
    return true;
}

}  // namespace cs::bench::fairness
