/*
 * Buys crates in an open shop and checks that coins, crate states and labels agree afterwards. A
 * test stores a balance, opens the shop, presses buttons by crate number, and then compares the
 * store with the shop's `Shop::Totalc` and the level side's `GameManager::TotalCoins`. A crate's
 * state is 0 while it is not owned, 1 when owned and equipped, and 2 when owned but not equipped.
 * The later tests change the store behind an open shop, fill the disk during a purchase and push
 * the level side's copy to its lower limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "level/GameManager.h"
#include "tests/platform/FullDiskVfs.h"
#include "tests/scenarios/ShopFixture.h"

namespace cs::test {
namespace {

class ShopPurchaseTest : public ShopFixture {
protected:
    // Writes the store alone, so a test can make it differ from `Shop::Totalc` while the shop is
    // open.
    void setBalance(int coins) { rt.store().setInt(SavedProgress::kTotalCoins, coins); }
};

struct Price {
    int crate;
    int coins;
};

class CratePrice : public ShopPurchaseTest, public ::testing::WithParamInterface<Price> {};

// Both attempts happen in one visit. For crate 1, 49 coins are refused and change nothing, then 50
// buy it and leave 0.
TEST_P(CratePrice, OneCoinShortIsRefusedAndTheExactPriceBuysAndEquipsTheCrate)
{
    const auto [n, price] = GetParam();
    const std::string bought = "Bought Crate " + std::to_string(n);
    setBalance(price - 1);
    openShop();

    // `buy` returns true for a refused purchase too, so only the log, the coins and the states
    // below tell the two outcomes apart.
    ASSERT_TRUE(buy(n));
    EXPECT_EQ(clicks(), 1) << "the click plays also when the purchase is refused";
    EXPECT_TRUE(rt.log().contains("Not Enough Coins"));
    EXPECT_FALSE(rt.log().contains(bought));
    EXPECT_EQ(Shop::Totalc, price - 1);
    EXPECT_EQ(GameManager::TotalCoins, 0);
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), price - 1);
    EXPECT_EQ(storedState(n), 0);
    EXPECT_EQ(Shop::crateState(n), 0);
    EXPECT_EQ(activeCrate(), 0);
    EXPECT_TRUE(buyButton(n)->isVisible());
    EXPECT_FALSE(equipButton(n).activeSelf());

    // The shop is not reopened: the purchase succeeds only if it takes the balance from the store,
    // since `Shop::Totalc` still holds one coin too few.
    setBalance(price);
    ASSERT_TRUE(buy(n));
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(rt.log().contains(bought));
    EXPECT_EQ(Shop::Totalc, 0);
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 0);
    EXPECT_EQ(storedState(n), 1);
    EXPECT_EQ(Shop::crateState(n), 1);
    EXPECT_EQ(activeCrate(), n);
    // Hidden, not destroyed: the restore at the next visit destroys it.
    ASSERT_NE(buyButton(n), nullptr);
    EXPECT_FALSE(buyButton(n)->activeSelf());
    EXPECT_TRUE(equipButton(n).isVisible());
    EXPECT_TRUE(equippedLabel(n).isVisible());
    EXPECT_FALSE(equipLabel(n).isVisible());
    // The balance label is brought up to date by a frame, not by the purchase itself.
    frames(1);
    EXPECT_EQ(balanceLabel(), "0");
}

INSTANTIATE_TEST_SUITE_P(PriceList, CratePrice,
                         ::testing::Values(Price{1, 50}, Price{2, 100}, Price{3, 200}, Price{4, 350}, Price{5, 500},
                                           Price{6, 1000}, Price{7, 5000}, Price{8, 10000}, Price{9, 24000},
                                           Price{10, 35000}, Price{11, 50000}, Price{12, 50000}),
                         [](const auto& p) {
                             // Test names must be unique, and crates 11 and 12 share a price, so
                             // the crate number is part of the name, as in Crate7For5000.
                             return "Crate" + std::to_string(p.param.crate) + "For" + std::to_string(p.param.coins);
                         });

TEST_F(ShopPurchaseTest, BuyingTakesTheEquippedLookAndTheStoredEquippedStateFromTheCrateEquippedBefore)
{
    // Exactly the price of both crates, 100 + 1000, so the balance must end at 0.
    setBalance(1100);
    openShop();
    ASSERT_TRUE(buy(2));
    ASSERT_TRUE(buy(6));

    EXPECT_EQ(activeCrate(), 6);
    EXPECT_FALSE(equippedLabel(2).isVisible());
    EXPECT_TRUE(equipLabel(2).isVisible());
    EXPECT_TRUE(equippedLabel(6).isVisible());
    EXPECT_EQ(storedState(2), 2);
    EXPECT_EQ(Shop::crateState(2), 2);
    EXPECT_EQ(storedState(6), 1);
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 0);
}

TEST_F(ShopPurchaseTest, ACrateBoughtInAVisitThatRestoredAnotherAsEquippedShowsItsEquippedLabel)
{
    // Crate 3 is equipped by the restore and not by a purchase, so the purchase of crate 5 must
    // also take over from a crate it did not see bought in this visit.
    storeState(3, 1);
    setBalance(500);
    openShop();
    ASSERT_TRUE(buy(5));

    EXPECT_EQ(activeCrate(), 5);
    EXPECT_EQ(storedState(5), 1);
    EXPECT_EQ(storedState(3), 2) << "stored with the purchase";
    EXPECT_TRUE(equipButton(5).isVisible());
    EXPECT_TRUE(equippedLabel(5).isVisible());
    EXPECT_FALSE(equipLabel(5).isVisible());
    EXPECT_TRUE(equipLabel(3).isVisible()) << "crate 3 gave up its equipped look";
    EXPECT_FALSE(equippedLabel(3).isVisible());

    // Pressing the button of the equipped crate unequips it: its state goes from 1 to 2 and no
    // numbered crate stays active.
    ASSERT_TRUE(pressEquip(5));
    EXPECT_EQ(activeCrate(), 0);
    EXPECT_EQ(storedState(5), 2);
    EXPECT_TRUE(equipLabel(5).isVisible());
    EXPECT_FALSE(equippedLabel(5).isVisible());
}

// The level side's copy drops by the price too, and it is never what gets stored.
struct LevelSideCase {
    const char* name;
    bool levelPlayed;
    // Crate 1 costs 50, so a copy of 80 falls to 30, while one that no level has loaded starts at
    // 0 and falls to -50. The store ends at 30 in both cases.
    int levelSideAfter;
};

class PurchaseAndLevelSide : public ShopPurchaseTest, public ::testing::WithParamInterface<LevelSideCase> {};

TEST_P(PurchaseAndLevelSide, LowersTheLevelSidesCopyAndStoresTheShopsOwn)
{
    setBalance(80);
    if (GetParam().levelPlayed)
        GameManager::TotalCoins = 80;  // as a level start loads it
    openShop();
    ASSERT_TRUE(buy(1));
    EXPECT_EQ(GameManager::TotalCoins, GetParam().levelSideAfter);
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 30);
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterALevel, PurchaseAndLevelSide,
                         ::testing::Values(LevelSideCase{"NoLevelYet", false, -50},
                                           LevelSideCase{"AfterALevel", true, 30}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShopPurchaseTest, CoinsStoredWhileTheShopIsOpenAreNeitherLostNorCreatedByTheNextPurchase)
{
    setBalance(60);
    GameManager::TotalCoins = 60;
    openShop();
    ASSERT_EQ(Shop::Totalc, 60);

    GameManager::rewarded(rt.store());  // a rewarded video ends while the shop is open: 110 stored
    ASSERT_TRUE(buy(2));                // 100 coins: affordable only with the reward
    EXPECT_TRUE(rt.log().contains("Bought Crate 2"));
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 60 + 50 - 100);
    EXPECT_EQ(Shop::Totalc, 10);
    EXPECT_EQ(GameManager::TotalCoins, 10);

    // The second reward lifts the 10 coins left to 60, and crate 1 takes 50 of them, which leaves
    // 10 again.
    GameManager::rewarded(rt.store());
    ASSERT_TRUE(buy(1));
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 10 + 50 - 50);
}

// However far the purchase got before the disk filled, the file holds it
// whole or not at all.
TEST_F(ShopPurchaseTest, APurchaseCutShortByAFullDiskStoresBothTheCoinsAndTheCrateOrNeither)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("cratestack-purchase-" + std::to_string(::getpid()));
    const std::string db = (dir / "settings.db").string();
    bool landed = false;
    // Each round allows one more write than the last, until the purchase reaches the file; the cap
    // of 40 keeps a purchase that never lands from looping forever.
    for (int writes = 0; !landed && writes < 40; ++writes) {
        SCOPED_TRACE("disk full after " + std::to_string(writes) + " writes");
        fs::remove_all(dir);
        fs::create_directories(dir);
        rt.setStore(std::make_unique<SettingsStore>(db, &rt.log(), fullDiskVfs()));
        setBalance(500);
        openShop();
        // Set only after the balance is stored and the shop is open, so that the limit is aimed at
        // the purchase.
        setDiskFullAfter(writes);
        ASSERT_TRUE(buy(2));
        EXPECT_EQ(Shop::Totalc, 400) << "the visit goes on with the purchase made";
        // A second store opened on the same path reads what the file holds; `rt.store()` could
        // answer with values still waiting to be written.
        const int coins = SettingsStore(db).getInt(SavedProgress::kTotalCoins);
        const int crate = SettingsStore(db).getInt(SavedProgress::crateKey(2));
        // 500 - 100 = 400 marks a saved purchase. With any other balance the crate must still read
        // 0, or the file would hold half a purchase.
        landed = coins == 400;
        EXPECT_EQ(crate, landed ? 1 : 0) << "stored coins " << coins;
        setDiskFull(false);
        if (!landed) {
            EXPECT_TRUE(rt.store().flush()) << "the waiting purchase is saved when there is room";
            EXPECT_EQ(SettingsStore(db).getInt(SavedProgress::kTotalCoins), 400);
            EXPECT_EQ(SettingsStore(db).getInt(SavedProgress::crateKey(2)), 1);
        }
    }
    // Without a round that landed, the loop would have shown only the "neither" half.
    EXPECT_TRUE(landed);
    // Replaces the store that uses the database before its directory is removed.
    rt.setStore(std::make_unique<SettingsStore>());
    fs::remove_all(dir);
}

TEST_F(ShopPurchaseTest, TheLevelSidesCopyStopsAtTheLowest32BitValue)
{
    setBalance(50);
    // Taking 50 from a value 10 above the minimum would overflow an int, so the copy has to stop
    // at the minimum. The stored coins still drop normally, from 50 to 0.
    GameManager::TotalCoins = std::numeric_limits<int>::min() + 10;
    openShop();
    ASSERT_TRUE(buy(1));
    EXPECT_EQ(GameManager::TotalCoins, std::numeric_limits<int>::min());
    EXPECT_EQ(stored(SavedProgress::kTotalCoins), 0);
}

TEST_F(ShopPurchaseTest, ExactlyOneCrateTemplateIsOnAfterEveryPurchaseAndPress)
{
    setBalance(100000);
    openShop();
    struct Step {
        bool buying;
        int crate;
        int activeAfter;
    };
    // Crates are bought before they are pressed. A press on the active crate switches back to 0,
    // and a press on another owned crate moves straight to it, as from 12 to 4.
    const Step steps[] = {
        {true, 1, 1},   {true, 4, 4},    {false, 4, 0},  {false, 1, 1},   {true, 12, 12},
        {false, 12, 0}, {false, 12, 12}, {false, 4, 4},  {false, 4, 0},   {true, 7, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE((s.buying ? "buy " : "press ") + std::to_string(s.crate));
        ASSERT_TRUE(s.buying ? buy(s.crate) : pressEquip(s.crate));
        EXPECT_EQ(activeCrate(), s.activeAfter);
    }
}

}  // namespace
}  // namespace cs::test
