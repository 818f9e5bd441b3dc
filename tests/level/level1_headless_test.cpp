#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "stacking/BoxScript.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// The shipped Level1, played with taps: every crate that lands asks for the
// next, which arrives one second after the landing contact.
TEST(Level1Headless, CratesLandAndTheNextArrivesOneSecondAfterEachLanding)
{
    ShippedGame game("Level1");
    std::map<const GameObject*, long> landedAt;  // first landing contact, by frame
    std::map<const GameObject*, long> spawnedAt;
    std::vector<const GameObject*> order;
    long frame = 0;

    auto liveBoxes = [&] {
        std::vector<GameObject*> out;
        game.rt().forEachLive([&](GameObject& o) {
            if (o.tag() == "Box" && o.get<BoxScript>())
                out.push_back(&o);
        });
        return out;
    };

    for (; frame < 60 * 30 && landedAt.size() < 4; ++frame) {
        bool tapNow = false;
        for (GameObject* box : liveBoxes()) {
            auto* script = box->get<BoxScript>();
            if (!spawnedAt.count(box)) {
                spawnedAt[box] = frame;
                order.push_back(box);
            }
            if (!landedAt.count(box) && game.rt().pendingCalls(*script, "Landed") > 0)
                landedAt[box] = frame;
            // Drop over the middle of the platform, once the crate has swung a little.
            if (script->isHeld() && frame - spawnedAt[box] > 20 && std::fabs(box->position().x) < 0.15f)
                tapNow = true;
        }
        if (tapNow)
            game.tap();
        else
            game.frames(1);
    }
    ASSERT_GE(landedAt.size(), 4u) << "crates did not land";
    for (std::size_t i = 0; i + 1 < order.size() && landedAt.count(order[i]); ++i) {
        const long gap = spawnedAt[order[i + 1]] - landedAt[order[i]];
        EXPECT_NEAR(gap, 60, 1) << "crate " << i;
    }
    // Each landed crate rests on the platform or the stack, not on the floor far below.
    for (const auto& [box, at] : landedAt)
        EXPECT_GT(box->position().y, -6.0f);
}

}  // namespace
}  // namespace cs::test
