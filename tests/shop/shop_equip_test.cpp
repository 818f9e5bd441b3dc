/*
 * Presses the shop's buttons and checks that the labels, the active crate and the stored states
 * agree afterwards. A stored 1 means equipped, 2 owned but not equipped and 0 not owned. Tests
 * that need owned crates or coins store them before openShop, since the shop takes its first look
 * from the store. The last tests cover the page buttons and the three ways out of the shop.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/scenarios/ShopFixture.h"

namespace cs::test {
namespace {

class ShopEquipTest : public ShopFixture {
protected:
    // Reads the state of every crate, not just the pressed one, so that a write to a wrong key
    // shows up in the comparison.
    std::map<int, int> storedStates()
    {
        std::map<int, int> out;
        for (int n = 1; n <= kCrates; ++n)
            out[n] = storedState(n);
        return out;
    }
};

// Crate N owned and not equipped, with another owned crate beside it whose key must stay as it is.
class EquipToggle : public ShopEquipTest, public ::testing::WithParamInterface<int> {};

TEST_P(EquipToggle, APressEquipsTheNextUnequipsAndEachStoresOnlyThePressedCrate)
{
    const int n = GetParam();
    // The next crate, wrapping round at the end: 5 gives 6, and 12 gives 12 % 12 + 1 = 1. It is
    // never n itself.
    const int other = n % kCrates + 1;
    storeState(n, 2);
    storeState(other, 2);
    openShop();
    // Taken after the shop has opened, so the comparisons below see only what the presses write.
    auto expected = storedStates();

    ASSERT_TRUE(pressEquip(n));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(activeCrate(), n);
    EXPECT_TRUE(equippedLabel(n).isVisible());
    EXPECT_FALSE(equipLabel(n).isVisible());
    EXPECT_TRUE(equipLabel(other).isVisible());
    EXPECT_EQ(Shop::crateState(n), 1);
    expected[n] = 1;
    EXPECT_EQ(storedStates(), expected);

    // The same button toggles: with the crate now equipped, this press leaves no crate active and
    // stores 2, not 0, so the crate stays owned.
    ASSERT_TRUE(pressEquip(n));
    EXPECT_EQ(activeCrate(), 0);
    EXPECT_TRUE(equipLabel(n).isVisible());
    EXPECT_FALSE(equippedLabel(n).isVisible());
    EXPECT_EQ(Shop::crateState(n), 2);
    expected[n] = 2;
    EXPECT_EQ(storedStates(), expected);
}

// Range leaves out its end, so this runs crates 1 to 12.
INSTANTIATE_TEST_SUITE_P(EveryCrate, EquipToggle, ::testing::Range(1, 13));

TEST_F(ShopEquipTest, EquippingOneCrateStoresTheOneEquippedBeforeAsOwnedSoTheNextVisitAgrees)
{
    storeState(5, 2);
    storeState(9, 1);
    openShop();
    ASSERT_TRUE(equippedLabel(9).isVisible());

    ASSERT_TRUE(pressEquip(5));
    EXPECT_FALSE(equippedLabel(9).isVisible());
    EXPECT_TRUE(equipLabel(9).isVisible());
    EXPECT_TRUE(equippedLabel(5).isVisible());
    EXPECT_EQ(activeCrate(), 5);
    EXPECT_EQ(storedState(5), 1);
    EXPECT_EQ(storedState(9), 2);
    EXPECT_EQ(Shop::crateState(9), 2);

    // The next visit shows what the levels spawn.
    openShop();
    EXPECT_TRUE(equippedLabel(5).isVisible());
    EXPECT_TRUE(equipLabel(9).isVisible());
    EXPECT_EQ(activeCrate(), 5);
}

// A save from before: several crates stored as equipped. The shop shows the
// highest-numbered one; the next press, either way, leaves at most one 1.
TEST_F(ShopEquipTest, ASaveWithSeveralEquippedCratesKeepsOnlyOneAfterTheNextPress)
{
    storeState(2, 1);
    storeState(4, 1);
    storeState(7, 1);
    openShop();
    ASSERT_TRUE(equippedLabel(7).isVisible());
    // Crate 2 is stored as 1 but crate 7 is the one shown, so this press equips crate 2 instead of
    // unequipping it. Crates 4 and 7 both drop to 2, although only 7 had its equipped label on
    // show.
    ASSERT_TRUE(pressEquip(2));
    EXPECT_EQ(storedStates(), (std::map<int, int>{{1, 0}, {2, 1}, {3, 0}, {4, 2}, {5, 0}, {6, 0}, {7, 2}, {8, 0},
                                                  {9, 0}, {10, 0}, {11, 0}, {12, 0}}));
    EXPECT_EQ(activeCrate(), 2);
}

TEST_F(ShopEquipTest, UnequippingLeavesTheEquippedLabelOfCratesNotOwnedSoTheirPurchaseShowsIt)
{
    // Exactly enough for both purchases: crate 1 costs 50 and crate 2 costs 100.
    rt.store().setInt(SavedProgress::kTotalCoins, 150);
    openShop();
    ASSERT_TRUE(buy(1));
    ASSERT_TRUE(pressEquip(1));
    // Reads the label's own flag, which has to survive the unequipping of crate 1; the purchase
    // below relies on it to show crate 2 as equipped.
    EXPECT_TRUE(equippedLabel(2).activeSelf());

    ASSERT_TRUE(buy(2));
    EXPECT_TRUE(equippedLabel(2).isVisible());
    EXPECT_FALSE(equipLabel(2).isVisible());
    EXPECT_TRUE(equipLabel(1).isVisible());
    EXPECT_EQ(activeCrate(), 2);
}

TEST_F(ShopEquipTest, ThePageButtonsSwapWithAClickEach)
{
    openShop();
    ASSERT_TRUE(press("Canvas/Down"));
    EXPECT_TRUE(rt.find("Canvas/Up")->isVisible());
    EXPECT_FALSE(rt.find("Canvas/Down")->activeSelf());
    EXPECT_FALSE(press("Canvas/Down")) << "a hidden page button cannot be pressed";

    ASSERT_TRUE(press("Canvas/Up"));
    EXPECT_FALSE(rt.find("Canvas/Up")->activeSelf());
    EXPECT_TRUE(rt.find("Canvas/Down")->isVisible());
    // Three presses were tried, but the one on the hidden button failed and made no click.
    EXPECT_EQ(clicks(), 2);
}

struct Leave {
    const char* operation;
    const char* scene;
};

// Each case pairs an operation name with the scene it must lead to.
class LeaveButton : public ShopEquipTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveButton, ClicksAndLoadsItsSceneAtTheEndOfTheFrame)
{
    openShop();
    auto& shop = *rt.find("Shop")->get<Shop>();
    const OperationInfo* op = shop.classInfo().operation(GetParam().operation);
    ASSERT_NE(op, nullptr);
    // The handle empties once the old Shop object is destroyed, which the scene name alone would
    // not prove. The plain reference must not be used after the frame below, because the load ends
    // that object's life.
    const Handle<Shop> before(&shop);
    op->invoke(shop, "");
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(before.empty()) << "the load waits for the end of the frame";
    frames(1);
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(rt.activeSceneName(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(ThreeWaysOut, LeaveButton,
                         ::testing::Values(Leave{"Back", "Mainmenu"}, Leave{"Play", "Level1"}, Leave{"shop", "Shop"}));

}  // namespace
}  // namespace cs::test
