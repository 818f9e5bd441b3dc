#include <gtest/gtest.h>

#include <string>

#include "level/GameManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Counts the contacts that crates begin with one another, as the landing
// sounds and landing calls hear them.
class CrateContacts : public Described<CrateContacts, Behaviour> {
public:
    static int& count()
    {
        static int n = 0;
        return n;
    }
    void onContact(GameObject& other) override { count() += other.tag() == "Box" ? 1 : 0; }
    static void describe(Describe<CrateContacts>& d) { d.name("CrateContacts"); }
};

void countContactsOfCrates(GameObject& root)
{
    for (const auto& child : root.children()) {
        if (child->tag() == "Box")
            child->add<CrateContacts>();
        countContactsOfCrates(*child);
    }
}

struct BotOutcome {
    bool complete = false;
    int counted = 0;
    int crateContacts = 0;
    long frames = 0;
    int frozen = 0;
};

BotOutcome playLevel(const std::string& scene, const PhysicsSettings* physics)
{
    CrateContacts::count() = 0;
    ShippedGame game(scene, "", "", physics);
    countContactsOfCrates(game.rt().templates());
    BotOutcome out;
    out.frames = playWithBot(game, 60L * 60 * 5);
    out.complete = GameManager::LevelCompleted;
    out.counted = GameManager::instan ? GameManager::instan->surv : 0;
    out.crateContacts = CrateContacts::count();
    out.frozen = game.rt().physics().world().frozenBodyCount();
    return out;
}

// The bot stacks straight, so every crate lands once on the one before it;
// a freeze or a thaw that let Box2D's dropped and remade contacts through
// would add landings (and landing sounds and calls) that never happened.
TEST(RestingTower, TheBotsLevelRunEndsAsWithoutRestingAndHearsNoExtraLanding)
{
    PhysicsSettings plain;
    plain.freezeDepth = 0;
    plain.earlySleepSeconds = 0.0f;
    for (const char* level : {"Level10", "Level5"}) {
        const BotOutcome without = playLevel(level, &plain);
        const BotOutcome with = playLevel(level, nullptr);
        ASSERT_TRUE(without.complete) << level;
        EXPECT_TRUE(with.complete) << level;
        EXPECT_EQ(with.counted, without.counted) << level;
        EXPECT_GT(with.frozen, 0) << level << ": the bottom of the tower should rest as ground";
        EXPECT_EQ(with.crateContacts, without.crateContacts) << level;
        EXPECT_NEAR(static_cast<double>(with.frames), static_cast<double>(without.frames), 60.0) << level;
    }
}

}  // namespace
}  // namespace cs::test
