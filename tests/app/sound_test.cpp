// What a player hears: music on every screen, and a mix of the shipped
// sounds at their level-data volumes that never reaches full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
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

// The plays of `clip` that started in the frame just run.
int startedThisFrame(const SoundJournal& journal, const Runtime& rt, const std::string& clip)
{
    int n = 0;
    for (const auto& play : journal.plays())
        n += play.clip == clip && play.startFrame == rt.frameCount() ? 1 : 0;
    return n;
}

// Each of these moments has a sound of its own, heard in the very frame it
// happens: the crate let go (not only its landing a second later), the
// "+50 coins" press and the coins it pays, and a crate bought in the shop.
TEST(Sound, TheDropTheRewardButtonTheRewardAndAPurchaseEachSoundAtOnce)
{
    constexpr int kUntilReady = 3 * 60 + 2;  // the shipped rewarded video: ready after 3 s, 6 s long
    {
        SCOPED_TRACE("a drop");
        HeardGame heard("Level1");
        heard.game.frames(30);
        heard.game.tap();
        EXPECT_EQ(startedThisFrame(*heard.journal, heard.game.rt(), "drop.wav"), 1);
        heard.game.frames(10);
        heard.game.tap();  // the crate is on its way already: no second release
        EXPECT_EQ(startedThisFrame(*heard.journal, heard.game.rt(), "drop.wav"), 0);
    }
    for (const std::string scene : {"Mainmenu", "Shop", "Level1"}) {
        SCOPED_TRACE("the reward, from " + scene);
        ShippedGame game(scene, "", "finished");
        auto out = std::make_unique<SoundJournal>(game.rt());
        SoundJournal& journal = *out;
        game.rt().setAudio(std::move(out));
        ASSERT_EQ(game.rt().loadSceneNow(scene), "");
        const std::string button = scene == "Level1" ? "Canvas/GameOver/RewardedVideo" : "Canvas/RewardedVideo";
        if (scene == "Level1") {
            game.frames(1);
            GameManager::instan->GameOver();
        }
        game.frames(kUntilReady);
        ASSERT_TRUE(game.press(button));
        EXPECT_EQ(startedThisFrame(journal, game.rt(), "click.wav"), 1);
        const int paidBefore = GameManager::rewardsPaid();
        long waited = 0;
        while (GameManager::rewardsPaid() == paidBefore && waited++ < 60 * 10)
            game.frames(1);
        ASSERT_EQ(GameManager::rewardsPaid(), paidBefore + 1);
        game.frames(1);
        int rewards = 0;
        for (const auto& play : journal.plays())
            rewards += play.clip == "reward.wav" ? 1 : 0;
        EXPECT_EQ(rewards, 1);
    }
    {
        SCOPED_TRACE("a purchase");
        ShippedGame game("Shop");
        game.rt().store().setInt(SavedProgress::kTotalCoins, 80);
        auto out = std::make_unique<SoundJournal>(game.rt());
        SoundJournal& journal = *out;
        game.rt().setAudio(std::move(out));
        ASSERT_EQ(game.rt().loadSceneNow("Shop"), "");
        game.frames(2);
        ASSERT_TRUE(game.press("Canvas/Page1/Crate02/Buy")) << "crate 2 costs 100: refused";
        EXPECT_EQ(startedThisFrame(journal, game.rt(), "purchase.wav"), 0);
        ASSERT_TRUE(game.press("Canvas/Page1/Crate01/Buy"));  // 50
        EXPECT_EQ(startedThisFrame(journal, game.rt(), "purchase.wav"), 1);
        EXPECT_EQ(game.rt().store().getInt(SavedProgress::kTotalCoins), 30);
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
