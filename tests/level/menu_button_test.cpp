/*
 * Presses the main-menu button on the game-over panel of a loaded level and checks the click sound
 * and the scene that follows. The fixture records every scene the game asks for and limits which
 * names it knows, so one test sees the change happen and the other sees the player stay. The press
 * is a real tap at the button's position, so the panel has to be shown by GameOver first.
 */
#include <gtest/gtest.h>

#include "level/MenuButton.h"
#include "tests/scenarios/LevelFixture.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {
namespace {

class MenuButtonTest : public LevelFixture {
protected:
    // A level whose end panel has a main-menu button, in a game that knows the given scenes.
    void loadLevelWithMenuButton(std::vector<std::string> knownScenes)
    {
        rt.setSceneSource(
            [this](const std::string& name, LoadedScene& out) {
                loaded.push_back(name);
                out.objects = std::make_unique<GameObject>("Scene");
                return std::string();
            },
            std::move(knownScenes));
        loadLevel();
        GameObject original("Menu");
        original.setPosition({270.0f, 600.0f, 0.0f});
        original.add<Button>();
        auto& menu = original.add<MenuButton>();
        // The handle needs the live sound object, so the level must be loaded before the button is
        // built.
        menu.ButtonSFX = Handle<GameObject>(rt.find("Sounds/Click"));
        GameObject& button = *rt.instantiate(original, rt.find("Canvas/GameOver"));
        // The click is wired on the live copy, because it has to name that copy as its target.
        // Component and method are given as text, so renaming either in the code breaks the button
        // without a compile error.
        button.get<Button>()->onClick.push_back(
            {Handle<GameObject>(&button), "MenuButton", "MainMenu", ""});
        frames(1);
    }

    // Needs the panel to be up. One frame covers both the tap and the scene change, so the level
    // and its manager may be gone when this returns.
    void pressMenu()
    {
        GameObject& o = *rt.find("Canvas/GameOver/Menu");
        rt.frame(kFrame, tapAt({o.position().x, o.position().y}));
    }

    std::vector<std::string> loaded;
};

TEST_F(MenuButtonTest, PressingItClicksAndLoadsTheMainMenuAtTheEndOfTheFrame)
{
    loadLevelWithMenuButton({"Level", "Mainmenu"});
    manager->GameOver();
    pressMenu();
    EXPECT_EQ(static_cast<SilentAudio&>(rt.audio()).timesPlayed("click.wav"), 1);  // the level is gone by now
    EXPECT_EQ(loaded, std::vector<std::string>{"Mainmenu"});
    EXPECT_EQ(rt.activeSceneName(), "Mainmenu");
}

TEST_F(MenuButtonTest, WithoutAMainMenuInTheGameThePlayerStaysAndTheLogSaysWhy)
{
    loadLevelWithMenuButton({"Level"});
    manager->GameOver();
    pressMenu();
    // The name is checked against the known scenes first, so the source is not even asked and the
    // level stays as it is.
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(rt.activeSceneName(), "Level");
    EXPECT_TRUE(rt.log().contains("no scene named \"Mainmenu\"; staying in \"Level\""));
}

}  // namespace
}  // namespace cs::test
