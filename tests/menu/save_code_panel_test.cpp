// Export and Import in the main menu's settings, as a desktop player uses
// them (headless there is no clipboard, so the code travels in the file
// beside the save): the code shown and written, a confirmation that names
// the balance and crates before anything is replaced, and a damaged code
// refused with nothing lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "level/SavedProgress.h"
#include "menu/SaveCodePanel.h"
#include "platform/core/Components.h"
#include "level/SaveCode.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

// Each test gets its own game in the main menu with the settings panel already open, so a body can
// press Export or Import at once. The helpers look objects up by path on each call and dereference
// the result, so a path must exist in the scene when it is used.
class SaveCodePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<ShippedGame>("Mainmenu");
        game->frames(2);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on without the
        // settings panel.
        ASSERT_TRUE(game->press("Canvas/SettingsButton"));
    }
    Runtime& rt() { return game->rt(); }
    std::string text(const std::string& path) { return rt().find(path)->get<Text>()->text; }
    bool shown(const std::string& path) { return rt().find(path)->isVisible(); }
    // Built from the panel's own file name constant, so a renamed file is followed here without an
    // edit.
    std::string codeFile() { return (std::filesystem::path(game->dataDir()) / SaveCodePanel::kFileName).string(); }
    // The stream is a temporary that closes at the end of the statement, so the code is on disk
    // before the Import press reads it.
    void writeCodeFile(const std::string& code) { std::ofstream(codeFile()) << code << '\n'; }

    std::unique_ptr<ShippedGame> game;
};

TEST_F(SaveCodePanelTest, ExportShowsTheCodeAndWritesItBesideTheSave)
{
    // One crate is owned, without being equipped, which is why the reading below must count
    // exactly 1.
    rt().store().setInts({{SavedProgress::kTotalCoins, 321}, {SavedProgress::crateKey(2), SavedProgress::OwnedNotEquipped}});
    ASSERT_TRUE(game->press("Canvas/Settings/Export"));
    std::ifstream in(codeFile());
    std::string code;
    in >> code;
    const SaveCode::Reading reading = SaveCode::read(code);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.balance(), 321);
    EXPECT_EQ(reading.ownedCrates(), 1);
    EXPECT_TRUE(shown("Canvas/SaveCode"));
    EXPECT_NE(text("Canvas/SaveCode/Message").find(SaveCodePanel::grouped(code)), std::string::npos);
    EXPECT_NE(text("Canvas/SaveCode/Message").find(codeFile()), std::string::npos) << "says where the file is";
    ASSERT_TRUE(game->press("Canvas/SaveCode/Done"));
    EXPECT_FALSE(shown("Canvas/SaveCode"));
}

TEST_F(SaveCodePanelTest, ImportAsksWithTheBalanceAndCratesThenReplacesTheSave)
{
    // Crate 7 is in the old save but not in the code, which lets the last check tell a replaced
    // save from a merged one.
    rt().store().setInts({{SavedProgress::kTotalCoins, 5}, {SavedProgress::crateKey(7), SavedProgress::OwnedNotEquipped}});
    // One crate is equipped and one merely owned; both count as owned, giving the "2 crates" of
    // the message.
    writeCodeFile(SaveCode::make({{SavedProgress::kTotalCoins, 4000},
                                  {SavedProgress::crateKey(1), SavedProgress::Equipped},
                                  {SavedProgress::crateKey(3), SavedProgress::OwnedNotEquipped}}));
    ASSERT_TRUE(game->press("Canvas/Settings/Import"));
    EXPECT_NE(text("Canvas/SaveCode/Message").find("4000 coins and 2 crates"), std::string::npos)
        << text("Canvas/SaveCode/Message");
    // 5 is the old balance, 4000 the one in the code, so either value shows which save is in
    // force.
    EXPECT_EQ(rt().store().getInt(SavedProgress::kTotalCoins), 5) << "nothing changes before the player says yes";

    // Cancel leaves the save as it was; Import again and yes replaces it.
    ASSERT_TRUE(game->press("Canvas/SaveCode/No"));
    EXPECT_EQ(rt().store().getInt(SavedProgress::kTotalCoins), 5);
    ASSERT_TRUE(game->press("Canvas/Settings/Import"));
    ASSERT_TRUE(game->press("Canvas/SaveCode/Yes"));
    EXPECT_EQ(rt().store().getStoredInt(SavedProgress::kTotalCoins), 4000);
    EXPECT_EQ(rt().store().getStoredInt(SavedProgress::crateKey(1)), SavedProgress::Equipped);
    EXPECT_EQ(rt().store().getStoredInt(SavedProgress::crateKey(7)), SavedProgress::NotOwned)
        << "what the code does not hold is gone, not mixed in";
}

TEST_F(SaveCodePanelTest, ADamagedCodeIsRefusedWithALineAndNothingIsLost)
{
    rt().store().setInt(SavedProgress::kTotalCoins, 77);
    std::string code = SaveCode::make({{SavedProgress::kTotalCoins, 9999}});
    // The swap changes the character whatever it was: an 'x' becomes 'y', anything else becomes
    // 'x'. Writing a fixed letter could leave the code intact by chance.
    code[6] = code[6] == 'x' ? 'y' : 'x';
    writeCodeFile(code);
    ASSERT_TRUE(game->press("Canvas/Settings/Import"));
    EXPECT_NE(text("Canvas/SaveCode/Message").find("damaged"), std::string::npos) << text("Canvas/SaveCode/Message");
    EXPECT_FALSE(shown("Canvas/SaveCode/Yes")) << "nothing to confirm";
    EXPECT_EQ(rt().store().getInt(SavedProgress::kTotalCoins), 77);
}

}  // namespace
}  // namespace cs::test
