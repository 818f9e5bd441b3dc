/*
 * Checks what opening the shop rebuilds from the store: the balance, the crate states and the look
 * of each crate's buttons and labels. A test writes coins and states first and then calls
 * `openShop()`, because the restore happens on opening. The restore decides looks only: it
 * switches no crate template and leaves the stored values as they were. After that, the balance
 * label keeps following the store frame by frame.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "tests/scenarios/ShopFixture.h"

namespace cs::test {
namespace {

class ShopRestoreTest : public ShopFixture {
protected:
    // The look that level data gives a crate nobody owns.
    void expectUntouched(int n)
    {
        SCOPED_TRACE("crate " + std::to_string(n));
        // A failed ASSERT leaves only this helper, before the null pointer is used; the calling
        // test goes on with its next crate.
        ASSERT_NE(buyButton(n), nullptr);
        EXPECT_TRUE(buyButton(n)->isVisible());
        EXPECT_FALSE(equipButton(n).activeSelf());
        EXPECT_FALSE(equipLabel(n).activeSelf());
        // The equipped label is switched on even for a crate nobody owns, while its equip button
        // is off, so the label's own switch is what gets checked.
        EXPECT_TRUE(equippedLabel(n).activeSelf());
    }
};

TEST_F(ShopRestoreTest, AnEmptyStoreShowsZeroAndLeavesEveryCrateAsLevelDataHasIt)
{
    // Values left over from an earlier visit in this run are reloaded.
    Shop::Totalc = 99;
    // With an empty store, both leftovers must come back as 0, not as 99 and 2.
    Shop::buycrt5 = 2;
    openShop();

    EXPECT_EQ(balanceLabel(), "0");
    EXPECT_EQ(Shop::Totalc, 0);
    for (int n = 1; n <= kCrates; ++n) {
        EXPECT_EQ(Shop::crateState(n), 0) << n;
        expectUntouched(n);
    }
    EXPECT_EQ(activeCrate(), 0);
    EXPECT_EQ(clicks(), 0);
}

// One owned crate, every crate number, each stored state.
class RestoreOfOneCrate : public ShopRestoreTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(RestoreOfOneCrate, ChangesOnlyThatCratesLookAndAnEquippedOneTakesTheOthersEquippedLabel)
{
    const auto [n, state] = GetParam();
    rt.store().setInt(SavedProgress::kTotalCoins, 120);
    storeState(n, state);
    openShop();

    EXPECT_EQ(balanceLabel(), "120");
    EXPECT_EQ(Shop::Totalc, 120);
    EXPECT_EQ(Shop::crateState(n), state);
    EXPECT_EQ(activeCrate(), 0) << "the restore switches no crate template";
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 120);
    EXPECT_EQ(storedState(n), state);

    // State 3 stands for a value that is neither equipped nor unequipped: it is loaded and kept as
    // 3, but the crate looks as if nobody owned it.
    if (state != 1 && state != 2) {
        for (int j = 1; j <= kCrates; ++j)
            expectUntouched(j);
        return;
    }
    EXPECT_EQ(buyButton(n), nullptr) << "the buy button is destroyed";
    EXPECT_TRUE(equipButton(n).isVisible());
    EXPECT_EQ(equippedLabel(n).isVisible(), state == 1);
    EXPECT_EQ(equipLabel(n).isVisible(), state == 2);
    for (int j = 1; j <= kCrates; ++j) {
        if (j == n)
            continue;
        SCOPED_TRACE("other crate " + std::to_string(j));
        ASSERT_NE(buyButton(j), nullptr);
        EXPECT_TRUE(buyButton(j)->isVisible());
        EXPECT_FALSE(equipButton(j).activeSelf());
        EXPECT_FALSE(equipLabel(j).activeSelf()) << "its equip button is hidden, so its equip label stays off";
        // An equipped crate switches this label off for the others. With state 2 nothing is
        // equipped, so they keep the label on as level data has it.
        EXPECT_EQ(equippedLabel(j).activeSelf(), state == 2);
    }
}

// `Range` leaves out its end, so this covers crates 1 to 12 with three states each, 36 cases.
INSTANTIATE_TEST_SUITE_P(EveryCrateEveryState, RestoreOfOneCrate,
                         ::testing::Combine(::testing::Range(1, 13), ::testing::Values(1, 2, 3)));

TEST_F(ShopRestoreTest, OfTwoEquippedCratesTheHigherNumberedOneShowsAsEquipped)
{
    // Crates 3 and 7 both claim to be equipped. Crate 7 wins, and crate 3 gets the same look as
    // crate 5, which is stored as owned but not equipped.
    storeState(3, 1);
    storeState(5, 2);
    storeState(7, 1);
    openShop();

    EXPECT_EQ(buyButton(3), nullptr);
    EXPECT_EQ(buyButton(7), nullptr);
    EXPECT_TRUE(equippedLabel(7).isVisible());
    EXPECT_FALSE(equipLabel(7).isVisible());
    EXPECT_TRUE(equipLabel(3).isVisible());
    EXPECT_FALSE(equippedLabel(3).isVisible());
    EXPECT_TRUE(equipLabel(5).isVisible());
    EXPECT_FALSE(equippedLabel(5).isVisible());
    // Both stay stored as equipped; only the look was decided.
    EXPECT_EQ(Shop::buycrt3, 1);
    EXPECT_EQ(Shop::buycrt7, 1);
    EXPECT_EQ(activeCrate(), 0);
}

TEST_F(ShopRestoreTest, TheBalanceLabelFollowsTheStoreEveryFrame)
{
    rt.store().setInt(SavedProgress::kTotalCoins, 10);
    openShop();
    EXPECT_EQ(balanceLabel(), "10");

    rt.store().setInt(SavedProgress::kTotalCoins, 60);  // a rewarded video while the shop is open
    // One frame is enough for the label to pick up the new balance, without a purchase or a new
    // visit.
    frames(1);
    EXPECT_EQ(balanceLabel(), "60");
}

}  // namespace
}  // namespace cs::test
