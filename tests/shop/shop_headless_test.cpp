#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/store/SettingsStore.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// The shipped menu, shop and Level1, driven by presses on their real buttons.

std::string label(ShippedGame& game, const std::string& path) { return game.rt().find(path)->get<Text>()->text; }

void presetBalance(const std::string& dataDir, int coins)
{
    SettingsStore store(dataDir + "/settings.db");
    store.setInt(SavedProgress::kTotalCoins, coins);
}

// The pictures of the live crates once the level has spawned its first one.
std::set<std::string> cratePictures(ShippedGame& game)
{
    game.frames(30);
    std::set<std::string> out;
    game.rt().forEachLive([&](GameObject& o) {
        if (o.tag() == "Box" && o.isVisible())
            if (auto* s = o.get<Sprite>())
                out.insert(s->picture);
    });
    return out;
}

bool visibleAt(ShippedGame& game, const std::string& path)
{
    GameObject* o = game.rt().find(path);
    return o != nullptr && o->isVisible();
}

const std::string kCrate1 = "Canvas/Page1/Crate01";
const std::string kCrate7 = "Canvas/Page2/Crate07";

TEST(ShopHeadless, AFreshDataFolderStartsAtTheMainMenuWithBalanceZero)
{
    ShippedGame game(Options{}.scene);
    game.frames(2);
    EXPECT_EQ(game.rt().activeSceneName(), "Mainmenu");
    EXPECT_EQ(label(game, "Canvas/Balance/Coins"), "0");
    EXPECT_TRUE(visibleAt(game, "Canvas/Play"));
    EXPECT_TRUE(visibleAt(game, "Canvas/Shop"));
}

TEST(ShopHeadless, ACrateBoughtInTheShopIsTheCrateOfTheLevelAlsoAfterTheProgramStartsAgain)
{
    const std::string dir = ShippedGame::freshDataDir();
    presetBalance(dir, 120);
    {
        ShippedGame game("Mainmenu", dir);
        game.frames(2);
        EXPECT_EQ(label(game, "Canvas/Balance/Coins"), "120");
        ASSERT_TRUE(game.press("Canvas/Shop"));
        ASSERT_EQ(game.rt().activeSceneName(), "Shop");
        game.frames(1);
        EXPECT_EQ(label(game, "Canvas/Balance/Coins"), "120");

        ASSERT_TRUE(game.press(kCrate1 + "/Buy"));
        EXPECT_EQ(game.rt().store().getInt("TotalCoins"), 70);
        EXPECT_EQ(game.rt().store().getInt("BuyCrt1"), 1);
        EXPECT_TRUE(visibleAt(game, kCrate1 + "/Equip/Equipped"));
        game.frames(1);
        EXPECT_EQ(label(game, "Canvas/Balance/Coins"), "70");

        ASSERT_TRUE(game.press("Canvas/Play"));
        ASSERT_EQ(game.rt().activeSceneName(), "Level1");
        EXPECT_EQ(cratePictures(game), std::set<std::string>{"crate01.png"});
    }
    {
        // The stored states rebuild the shop's look, and the first level spawns that crate.
        ShippedGame game("Mainmenu", dir);
        game.frames(1);
        ASSERT_TRUE(game.press("Canvas/Shop"));
        game.frames(1);
        EXPECT_EQ(game.rt().find(kCrate1 + "/Buy"), nullptr);
        EXPECT_TRUE(visibleAt(game, kCrate1 + "/Equip/Equipped"));
        EXPECT_FALSE(visibleAt(game, kCrate1 + "/Equip/Equip"));
        EXPECT_EQ(label(game, "Canvas/Balance/Coins"), "70");

        ASSERT_TRUE(game.press("Canvas/Play"));
        EXPECT_EQ(cratePictures(game), std::set<std::string>{"crate01.png"});
    }
}

// A fresh run of the program: the first level spawns the crate that the
// stored states name, which is the one the shop shows as equipped.
struct StoredChoice {
    const char* name;
    std::vector<std::pair<int, int>> states;  // crate, stored state
    int crate;
    const char* picture;
};

class FirstLevelOfARun : public ::testing::TestWithParam<StoredChoice> {};

TEST_P(FirstLevelOfARun, SpawnsTheStoredEquippedCrate)
{
    const std::string dir = ShippedGame::freshDataDir();
    {
        SettingsStore store(dir + "/settings.db");
        for (const auto& [crate, state] : GetParam().states)
            store.setInt(SavedProgress::crateKey(crate), state);
    }
    ShippedGame game("Level1", dir);
    EXPECT_EQ(cratePictures(game), std::set<std::string>{GetParam().picture});
    ASSERT_TRUE(GameManager::instan);
    EXPECT_EQ(GameManager::instan->crateInPlay(), GetParam().crate);
    for (const auto& [crate, state] : GetParam().states)
        EXPECT_EQ(game.rt().store().getInt(SavedProgress::crateKey(crate)), state) << "nothing is written for it";
}

INSTANTIATE_TEST_SUITE_P(
    ShopHeadless, FirstLevelOfARun,
    ::testing::Values(StoredChoice{"NothingStored", {}, 0, "crate_default.png"},
                      StoredChoice{"Crate3", {{3, 1}}, 3, "crate03.png"},
                      StoredChoice{"OwnedButNoneEquipped", {{3, 2}, {8, 2}}, 0, "crate_default.png"},
                      StoredChoice{"SeveralEquippedTheHighestWins", {{3, 1}, {7, 1}, {9, 2}}, 7, "crate07.png"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ShopHeadless, BuyingTwoCratesStoresTheFirstAsOwnedAndTheNextRunPlaysTheSecond)
{
    const std::string dir = ShippedGame::freshDataDir();
    presetBalance(dir, 150);
    {
        ShippedGame game("Shop", dir);
        game.frames(1);
        ASSERT_TRUE(game.press("Canvas/Page1/Crate02/Buy"));
        ASSERT_TRUE(game.press(kCrate1 + "/Buy"));
        EXPECT_TRUE(visibleAt(game, kCrate1 + "/Equip/Equipped"));
        EXPECT_TRUE(visibleAt(game, "Canvas/Page1/Crate02/Equip/Equip"));
    }
    SettingsStore store(dir + "/settings.db");
    EXPECT_EQ(store.getInt("BuyCrt1"), 1);
    EXPECT_EQ(store.getInt("BuyCrt2"), 2);
    EXPECT_EQ(store.getInt("TotalCoins"), 0);
    ShippedGame game("Level1", dir);
    EXPECT_EQ(cratePictures(game), std::set<std::string>{"crate01.png"});
}

// Page 2 is off screen, not hidden, so a purchase on page 1 still gives the
// equipped crate on page 2 its equip label, and its next press equips it again.
TEST(ShopHeadless, ACrateOnTheOtherPageFollowsAPurchaseOnThisOne)
{
    const std::string dir = ShippedGame::freshDataDir();
    presetBalance(dir, 5050);
    ShippedGame game("Shop", dir);
    game.frames(1);
    ASSERT_TRUE(game.press("Canvas/Down"));
    ASSERT_TRUE(game.press(kCrate7 + "/Buy"));
    ASSERT_TRUE(game.press("Canvas/Up"));
    ASSERT_TRUE(game.press(kCrate1 + "/Buy"));
    EXPECT_TRUE(game.rt().find(kCrate7 + "/Equip/Equip")->activeSelf());
    EXPECT_FALSE(game.rt().find(kCrate7 + "/Equip/Equipped")->activeSelf());

    ASSERT_TRUE(game.press("Canvas/Down"));
    ASSERT_TRUE(game.press(kCrate7 + "/Equip"));
    EXPECT_TRUE(game.rt().findTemplate("BuyCrate07")->activeSelf());
    EXPECT_FALSE(game.rt().findTemplate("BuyCrate01")->activeSelf());
    EXPECT_FALSE(game.rt().findTemplate("DefaultCrate")->activeSelf());
    EXPECT_EQ(game.rt().store().getInt("BuyCrt7"), 1);
    EXPECT_EQ(game.rt().store().getInt("TotalCoins"), 0);
}

// The shop's Play goes on where the menu's Continue would: a player who
// stops by the shop is not sent back to the first level.
TEST(ShopHeadless, PlayGoesOnWhereContinueWould)
{
    struct Case {
        int furthest;
        const char* scene;
    };
    for (const Case c : {Case{0, "Level1"}, Case{4, "Level4"}, Case{99, "Level10"}}) {
        SCOPED_TRACE(c.furthest);
        const std::string dir = ShippedGame::freshDataDir();
        SettingsStore(dir + "/settings.db").setInt("FurthestLevel", c.furthest);
        ShippedGame game("Shop", dir);
        game.frames(1);
        ASSERT_TRUE(game.press("Canvas/Play"));
        EXPECT_EQ(game.rt().activeSceneName(), c.scene);
    }
}

// The way back to the plain crate: the equipped crate's own button, and a
// line that says so for as long as a shop crate is equipped.
TEST(ShopHeadless, TheEquippedCratesButtonLeadsBackToThePlainCrateAndALineSaysSo)
{
    const std::string dir = ShippedGame::freshDataDir();
    SettingsStore(dir + "/settings.db").setInt("TotalCoins", 60);
    ShippedGame game("Shop", dir);
    game.frames(1);
    ASSERT_NE(game.rt().find("Canvas/UnequipHint"), nullptr);
    const GameObject& hint = *game.rt().find("Canvas/UnequipHint");
    EXPECT_FALSE(hint.isVisible()) << "the plain crate is the one in use";
    ASSERT_TRUE(game.press(kCrate1 + "/Buy"));
    game.frames(1);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.get<Text>()->text, "Tap Equipped for the plain crate");
    ASSERT_TRUE(game.press("Canvas/Page1/Crate06/Buy"));  // 1000 coins: refused
    game.frames(1);
    EXPECT_FALSE(hint.isVisible()) << "it gives way to the notice in the same strip";
    game.frames(150);
    EXPECT_TRUE(hint.isVisible()) << "and comes back when the notice has gone";
    ASSERT_TRUE(game.press("Canvas/Down"));  // the equipped crate is on the other page now
    game.frames(1);
    EXPECT_TRUE(hint.isVisible());
    ASSERT_TRUE(game.press("Canvas/Up"));
    ASSERT_TRUE(game.press(kCrate1 + "/Equip"));
    game.frames(1);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(game.rt().store().getInt("BuyCrt1"), SavedProgress::OwnedNotEquipped);
    ASSERT_TRUE(game.press("Canvas/Play"));
    game.frames(1);
    EXPECT_EQ(GameManager::instan->crateInPlay(), 0) << "the plain crate again";
}

}  // namespace
}  // namespace cs::test
