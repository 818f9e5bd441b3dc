#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Options.h"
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

TEST(ShopHeadless, ACrateBoughtInTheShopIsTheCrateOfTheLevelUntilTheProgramStartsAgain)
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
        // The stored states rebuild the shop's look; the templates start as shipped.
        ShippedGame game("Mainmenu", dir);
        game.frames(1);
        ASSERT_TRUE(game.press("Canvas/Shop"));
        game.frames(1);
        EXPECT_EQ(game.rt().find(kCrate1 + "/Buy"), nullptr);
        EXPECT_TRUE(visibleAt(game, kCrate1 + "/Equip/Equipped"));
        EXPECT_FALSE(visibleAt(game, kCrate1 + "/Equip/Equip"));
        EXPECT_EQ(label(game, "Canvas/Balance/Coins"), "70");

        ASSERT_TRUE(game.press("Canvas/Play"));
        EXPECT_EQ(cratePictures(game), std::set<std::string>{"crate_default.png"});
    }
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

}  // namespace
}  // namespace cs::test
