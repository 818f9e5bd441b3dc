/*
 * Stores the crates of the best finished run in the settings and draws them behind a later run as
 * copies of a template. start() unpacks the stored integers and places the copies; update()
 * follows the hide setting each frame and, once the run is over, replaces the stored tower if this
 * run counted more. pack() and unpack() mirror each other up to rounding and clamping, so a scale,
 * offset or bit position changed in one must change in the other, and towers already saved would
 * then read wrongly.
 */
#include "progress/BestGhost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "level/DailyTower.h"
#include "level/SavedProgress.h"
#include "stacking/BoxScript.h"

namespace cs {

namespace {

constexpr float kStepScale = 64.0f;  // heights between neighbours, in 1/64 units
// Less this floor, a step runs from 0 to 255 and fills the top 8 bits of the word; x takes the
// next 14 and the tilt the last 10.
constexpr int kStepFloor = -64;      // a step from -1 unit ...
constexpr int kStepCeiling = 191;    // ... to almost 3 units
constexpr float kXScale = 512.0f;
constexpr int kXLimit = (1 << 13) - 1;  // 14 bits with the sign: +-16 units
constexpr float kAngleScale = 512.0f;
constexpr int kAngleLimit = (1 << 9) - 1;  // 10 bits with the sign: +-1 radian
constexpr float kQuarterTurn = 1.57079632679f;

int clampRound(float v, int lo, int hi) { return std::clamp(static_cast<int>(std::lround(v)), lo, hi); }

// Cuts a number to its low bits in two's complement: with 14 bits, -640 becomes 16384 - 640 =
// 15744. fromSignedBits() sees that this is at least 8192 and takes 16384 off again.
std::uint32_t signedBits(int v, int bits) { return static_cast<std::uint32_t>(v) & ((1u << bits) - 1); }

int fromSignedBits(std::uint32_t v, int bits)
{
    // The mask drops the fields above, so unpack() can pass a word that is shifted but not cut.
    const int value = static_cast<int>(v & ((1u << bits) - 1));
    return value >= (1 << (bits - 1)) ? value - (1 << bits) : value;
}

// A square's tilt, brought within +-45 degrees.
float squareTilt(float angle)
{
    // fmod keeps the sign and leaves less than a quarter turn, so one correction is enough: 1.5
    // radians becomes 1.5 - 1.571 = -0.071.
    float a = std::fmod(angle, kQuarterTurn);
    if (a > kQuarterTurn / 2)
        a -= kQuarterTurn;
    if (a < -kQuarterTurn / 2)
        a += kQuarterTurn;
    return a;
}

}  // namespace

std::vector<int> BestGhost::pack(std::vector<Rest> crates, int& base)
{
    std::sort(crates.begin(), crates.end(), [](const Rest& a, const Rest& b) { return a.y < b.y; });
    std::vector<int> out;
    base = crates.empty() ? 0 : static_cast<int>(std::lround(crates.front().y * 1000.0f));
    float reached = static_cast<float>(base) / 1000.0f;
    for (const Rest& c : crates) {
        // With base 500 and a crate at 1.51, 1.01 * 64 = 64.64 rounds to 65, so reached becomes
        // 1.5156 and the next step starts there. A gap too wide for one step is cut short and the
        // following steps catch up as far as their range allows.
        const int step = clampRound((c.y - reached) * kStepScale, kStepFloor, kStepCeiling);
        reached += static_cast<float>(step) / kStepScale;
        const int x = clampRound(c.x * kXScale, -kXLimit, kXLimit);
        const int a = clampRound(squareTilt(c.angle) * kAngleScale, -kAngleLimit, kAngleLimit);
        const std::uint32_t word = static_cast<std::uint32_t>(step - kStepFloor) << 24 | signedBits(x, 14) << 10 |
                                   signedBits(a, 10);
        out.push_back(static_cast<int>(word));
    }
    return out;
}

std::vector<BestGhost::Rest> BestGhost::unpack(const std::vector<int>& packed, int base)
{
    std::vector<Rest> out;
    float reached = static_cast<float>(base) / 1000.0f;
    for (int v : packed) {
        const auto word = static_cast<std::uint32_t>(v);
        reached += static_cast<float>(static_cast<int>(word >> 24) + kStepFloor) / kStepScale;
        out.push_back({static_cast<float>(fromSignedBits(word >> 10, 14)) / kXScale, reached,
                       static_cast<float>(fromSignedBits(word, 10)) / kAngleScale});
    }
    return out;
}

void BestGhost::describe(Describe<BestGhost>& d)
{
    d.name("BestGhost").field("GhostCrate", &BestGhost::GhostCrate).field("perDay", &BestGhost::perDay);
}

std::string BestGhost::prefix() const { return perDay ? "GhostDaily" : "GhostEndless"; }

void BestGhost::start()
{
    // A daily ghost is of its own day only.
    if (!perDay || store().getInt(prefix() + "Day") == DailyTower::compact(DailyTower::day))
        show();
    // followSetting() acts only on a change, so this must be false for a setting of 1 to hide the
    // copies just made.
    hidden_ = false;
    followSetting();
}

void BestGhost::show()
{
    const GameObject* crate = GhostCrate.get();
    const int count = store().getInt(prefix() + "Crates");
    if (crate == nullptr || count <= 0)
        return;
    std::vector<int> packed;
    for (int i = 1; i <= count; ++i)
        packed.push_back(store().getInt(prefix() + std::to_string(i)));
    for (const Rest& r : unpack(packed, store().getInt(prefix() + "Base"))) {
        GameObject* ghost = instantiate(*crate);
        ghost->setPosition({r.x, r.y, 0.0f});
        ghost->setAngle(r.angle);
        ghosts_.emplace_back(ghost);
    }
}

// The settings can hide it and show it again during a run (from the pause screen).
void BestGhost::followSetting()
{
    const bool hidden = store().getInt(SavedProgress::kGhostHidden) == 1;
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    for (const auto& ghost : ghosts_)
        setActiveOf(ghost, !hidden);
}

void BestGhost::update()
{
    followSetting();
    if (!kept_ && GameManager::gameover) {
        kept_ = true;
        keepThisRunIfBest();
    }
}

void BestGhost::keepThisRunIfBest()
{
    const GameManager* manager = GameManager::instan.get();
    const int counted = manager != nullptr ? manager->surv : 0;
    // On another day the stored count is no longer the one to beat, and a count above 0 is enough
    // to replace the tower.
    const bool sameDay = !perDay || store().getInt(prefix() + "Day") == DailyTower::compact(DailyTower::day);
    if (counted <= 0 || (sameDay && counted <= store().getInt(prefix() + "Counted")))
        return;
    std::vector<Rest> rests;
    runtime().forEachLive([&](GameObject& o) {
        const auto* box = o.get<BoxScript>();
        if (box == nullptr || o.tag() != "Box" || box->isLost() || box->isHeld() || !box->ignoresContacts())
            return;
        rests.push_back({o.position().x, o.position().y, o.angle()});
    });
    int base = 0;
    const std::vector<int> packed = pack(rests, base);
    std::vector<std::pair<std::string, int>> entries;
    for (std::size_t i = 0; i < packed.size(); ++i)
        entries.emplace_back(prefix() + std::to_string(i + 1), packed[i]);
    entries.emplace_back(prefix() + "Base", base);
    // Keys numbered above this may remain from a taller tower; show() reads no further than this
    // count.
    entries.emplace_back(prefix() + "Crates", static_cast<int>(packed.size()));
    entries.emplace_back(prefix() + "Counted", counted);
    if (perDay)
        entries.emplace_back(prefix() + "Day", DailyTower::compact(DailyTower::day));
    // One write for the whole tower.
    store().setInts(entries);
}

}  // namespace cs
