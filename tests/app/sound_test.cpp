// What a player hears: music on every screen, and a mix of the shipped
// sounds at their level-data volumes that never reaches full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "tests/scenarios/BotPlay.h"
#include "tests/scenarios/ShippedGame.h"
#include "tests/scenarios/SoundJournal.h"

namespace cs {
namespace {

using test::OfflineMix;
using test::ShippedGame;
using test::SoundJournal;

constexpr long kFrameCap = 60L * 60 * 5;
const std::string kMusic = "music.wav";

// The shipped game with a journal in place of the silent output. The scene
// is loaded again so that its first sounds are heard too.
struct HeardGame {
    explicit HeardGame(const std::string& scene) : game(scene)
    {
        auto out = std::make_unique<SoundJournal>(game.rt());
        journal = out.get();
        game.rt().setAudio(std::move(out));
        EXPECT_EQ(game.rt().loadSceneNow(scene), "");
    }

    ShippedGame game;
    SoundJournal* journal = nullptr;
};

// Drops the held crate once it swings clear of the ground, so it falls into
// the crash zone and the run ends lost.
void loseTheRun(ShippedGame& game)
{
    const GameObject& ground = *game.rt().find("Ground");
    const float missAt = ground.get<BoxCollider>()->size.x / 2 + 0.55f;
    auto heldX = [&] {
        float x = 0.0f;
        game.rt().forEachLive([&](GameObject& o) {
            if (o.tag() == "Box")
                x = o.position().x;
        });
        return x;
    };
    for (long f = 0; f < 600 && std::fabs(heldX()) < missAt; ++f)
        game.frames(1);
    game.tap();
    for (long f = 0; f < 600 && !GameManager::gameover; ++f)
        game.frames(1);
    ASSERT_TRUE(GameManager::gameover);
    game.frames(120);
}

TEST(Sound, TheMenuAndTheShopPlayMusic)
{
    for (const std::string scene : {"Mainmenu", "Shop"}) {
        SCOPED_TRACE(scene);
        HeardGame heard(scene);
        heard.game.frames(30);
        EXPECT_EQ(heard.journal->loopsPlaying(kMusic), 1);
    }
}

TEST(Sound, MusicGoesOnUnderBothEndPanels)
{
    {
        SCOPED_TRACE("won");
        HeardGame heard("Level3");
        test::playWithBot(heard.game, kFrameCap);
        ASSERT_TRUE(GameManager::LevelCompleted);
        EXPECT_EQ(heard.journal->loopsPlaying(kMusic), 1);
    }
    {
        SCOPED_TRACE("lost");
        HeardGame heard("Level1");
        loseTheRun(heard.game);
        EXPECT_EQ(heard.journal->loopsPlaying(kMusic), 1);
    }
}

// Every crate landing, coin, gem and jingle of a run, added up as the mixer
// adds them, stays below -1 dBFS.
TEST(Sound, ShippedRunsNeverClip)
{
    struct Run {
        const char* scene;
        bool lose;
    };
    for (const Run run : {Run{"Level3", false}, Run{"Bonus", false}, Run{"Level10", false}, Run{"Level1", true}}) {
        SCOPED_TRACE(run.scene);
        HeardGame heard(run.scene);
        if (run.lose)
            loseTheRun(heard.game);
        else
            test::playWithBot(heard.game, kFrameCap);
        const OfflineMix mix = OfflineMix::of(*heard.journal, heard.game.rt().frameCount());
        EXPECT_GT(heard.journal->plays().size(), 3u);
        EXPECT_EQ(mix.fullScaleSamples(), 0);
        // The whole mix keeps the headroom of a single file (-1 dBFS).
        EXPECT_LT(mix.peak(), 29205);
    }
}

}  // namespace
}  // namespace cs
