// Music and sound on or off: the settings panel switches them at once, saves
// the choice, and the next start of the program puts it back. A source that is
// switched off plays on silently, so nothing else about the sound changes.

#include <gtest/gtest.h>

#include <memory>

#include "level/SavedProgress.h"
#include "platform/core/Components.h"
#include "tests/scenarios/ShippedGame.h"

namespace cs::test {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void start(const std::string& scene)
    {
        game.reset();
        game = std::make_unique<ShippedGame>(scene, dataDir);
        game->frames(2);
    }
    Runtime& rt() { return game->rt(); }
    SilentAudio& audio() { return static_cast<SilentAudio&>(rt().audio()); }
    // The loudness the output was last given for the source at that path.
    float heard(const std::string& path)
    {
        const SoundSource* s = rt().find(path)->get<SoundSource>();
        return audio().volumeOf(s->voice());
    }
    std::string label(const std::string& path) { return rt().find(path)->get<Text>()->text; }

    std::string dataDir = ShippedGame::freshDataDir();
    std::unique_ptr<ShippedGame> game;
};

TEST_F(SettingsTest, MusicOffSilencesTheMusicAtOnceAndIsSaved)
{
    start("Mainmenu");
    const float full = rt().find("Sounds/Music")->get<SoundSource>()->volume;
    EXPECT_FLOAT_EQ(heard("Sounds/Music"), full);
    ASSERT_TRUE(game->press("Canvas/SettingsButton"));
    EXPECT_EQ(label("Canvas/Settings/Music/Label"), "Music: On");
    ASSERT_TRUE(game->press("Canvas/Settings/Music"));
    EXPECT_FLOAT_EQ(heard("Sounds/Music"), 0.0f);
    EXPECT_TRUE(rt().find("Sounds/Music")->get<SoundSource>()->isPlaying()) << "silent, not stopped";
    EXPECT_EQ(label("Canvas/Settings/Music/Label"), "Music: Off");
    EXPECT_EQ(rt().store().getInt(SavedProgress::kMusicMuted), 1);
    EXPECT_TRUE(rt().soundOn()) << "the effects are a switch of their own";

    ASSERT_TRUE(game->press("Canvas/Settings/Music"));
    EXPECT_FLOAT_EQ(heard("Sounds/Music"), full);
    EXPECT_EQ(rt().store().getInt(SavedProgress::kMusicMuted), 0);
}

TEST_F(SettingsTest, SoundOffSilencesTheEffectsAndLeavesTheMusic)
{
    start("Mainmenu");
    ASSERT_TRUE(game->press("Canvas/SettingsButton"));
    ASSERT_TRUE(game->press("Canvas/Settings/Sound"));
    EXPECT_EQ(label("Canvas/Settings/Sound/Label"), "Sound: Off");
    EXPECT_FLOAT_EQ(heard("Sounds/Click"), 0.0f) << "the click of the press itself is already silent";
    EXPECT_GT(heard("Sounds/Music"), 0.0f);
    ASSERT_TRUE(game->press("Canvas/Settings/Done"));
    EXPECT_FALSE(rt().find("Canvas/Settings")->isVisible());
    EXPECT_FLOAT_EQ(heard("Sounds/Click"), 0.0f);
}

TEST_F(SettingsTest, TheChoicesComeBackAtTheNextStartInEveryScene)
{
    start("Mainmenu");
    ASSERT_TRUE(game->press("Canvas/SettingsButton"));
    ASSERT_TRUE(game->press("Canvas/Settings/Music"));
    ASSERT_TRUE(game->press("Canvas/Settings/Sound"));

    start("Level1");
    EXPECT_FALSE(rt().musicOn());
    EXPECT_FALSE(rt().soundOn());
    EXPECT_FLOAT_EQ(heard("Sounds/Music"), 0.0f);
    // The same panel from the pause screen shows, and changes, the same choices.
    ASSERT_TRUE(game->press("Canvas/HUD/Pause"));
    ASSERT_TRUE(game->press("Canvas/Pause/SettingsButton"));
    EXPECT_EQ(label("Canvas/Settings/Music/Label"), "Music: Off");
    ASSERT_TRUE(game->press("Canvas/Settings/Music"));
    EXPECT_TRUE(rt().musicOn());
    EXPECT_GT(heard("Sounds/Music"), 0.0f);

    start("Shop");
    EXPECT_TRUE(rt().musicOn());
    EXPECT_FALSE(rt().soundOn());
}

}  // namespace
}  // namespace cs::test
