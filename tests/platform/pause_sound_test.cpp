// The runtime's pause and its music and sound switches, on scenes built in code.

#include <gtest/gtest.h>

#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "tests/scenarios/Recorder.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts what it is handed, to show what a pause holds back.
class Watcher : public Described<Watcher, Behaviour> {
public:
    void update() override
    {
        // Both figures come from what the runtime hands this behaviour, so they can differ from
        // what the test feeds into rt.frame().
        seconds += deltaTime();
        taps += input().pointerWentDown() ? 1 : 0;
    }
    void Ping() { ++pings; }
    void schedulePing(float after) { invoke("Ping", after); }
    // schedulePing() reaches Ping() by its name, so the string registered here has to match the
    // one given to invoke().
    static void describe(Describe<Watcher>& d) { d.name("PauseWatcher").operation("Ping", &Watcher::Ping); }

    float seconds = 0.0f;
    int taps = 0;
    int pings = 0;
};

class PauseAndSound : public RecorderTest {
protected:
    // The music source keeps its default start while the click waits for a play() call, and the
    // falling object has nothing under it, so it is still in motion when a test begins. The
    // watcher pointer is taken before root is moved: the move hands over the tree's owner and
    // leaves the objects where they are.
    PauseAndSound()
    {
        auto root = object("Scene");
        watcher = &root->addChild(object("Watcher")).add<Watcher>();
        GameObject& music = root->addChild(object("Music"));
        auto& loop = music.add<SoundSource>();
        loop.clip = "music.wav";
        loop.loop = true;
        loop.volume = 0.4f;
        GameObject& click = root->addChild(object("Click"));
        auto& once = click.add<SoundSource>();
        once.clip = "click.wav";
        once.playOnAwake = false;
        once.volume = 0.6f;
        GameObject& body = root->addChild(object("Falling"));
        body.add<Body>();
        body.add<BoxCollider>();
        rt.adoptScene("Test", std::move(root));
        rt.frame(kFrame);
    }
    SilentAudio& audio() { return static_cast<SilentAudio&>(rt.audio()); }
    SoundSource& source(const std::string& path) { return *rt.find(path)->get<SoundSource>(); }

    Watcher* watcher = nullptr;
};

TEST_F(PauseAndSound, APauseHoldsTimePhysicsDelayedCallsAndTapsAndLetsThemGoAfter)
{
    // The ping is due after three frames of a sixtieth. The thirty paused frames below would cover
    // that delay ten times over, so a count of 0 means the delay itself stood still.
    watcher->schedulePing(0.05f);
    const float fallenTo = rt.find("Falling")->position().y;
    rt.setPaused(true);
    EXPECT_TRUE(audio().paused());
    const double time = rt.gameTime();
    for (int i = 0; i < 30; ++i)
        rt.frame(kFrame, tap());
    EXPECT_EQ(rt.gameTime(), time);
    EXPECT_EQ(rt.deltaTime(), 0.0f);
    EXPECT_EQ(watcher->pings, 0);
    EXPECT_EQ(watcher->taps, 0) << "taps while paused are for buttons only";
    EXPECT_EQ(rt.find("Falling")->position().y, fallenTo);

    rt.setPaused(false);
    EXPECT_FALSE(audio().paused());
    // Ten frames are about 0.17 s, enough for the 0.05 s delay to run out. A tap comes with the
    // first frame only, so a count of 1 also shows that the thirty paused taps were not saved up
    // and delivered late.
    for (int i = 0; i < 10; ++i)
        rt.frame(kFrame, i == 0 ? tap() : InputSnapshot{});
    EXPECT_EQ(watcher->pings, 1);
    EXPECT_EQ(watcher->taps, 1);
    EXPECT_LT(rt.find("Falling")->position().y, fallenTo);
}

TEST_F(PauseAndSound, LoadingASceneEndsThePause)
{
    rt.setPaused(true);
    rt.adoptScene("Next", object("Scene"));
    EXPECT_FALSE(rt.paused());
    EXPECT_FALSE(audio().paused());
}

TEST_F(PauseAndSound, TheSwitchesSilenceTheirOwnGroupOnlyAndComeBackAtTheirLoudness)
{
    source("Click").play();
    // The voices are fetched once, before any switching, so the loop checks that the same playing
    // voices fall silent and return to the 0.4 and 0.6 set in the fixture.
    const int music = source("Music").voice();
    const int click = source("Click").voice();
    struct Case {
        bool musicOn, soundOn;
        float music, click;
    };
    for (const Case& c : {Case{false, true, 0.0f, 0.6f}, Case{false, false, 0.0f, 0.0f}, Case{true, false, 0.4f, 0.0f},
                          Case{true, true, 0.4f, 0.6f}}) {
        rt.setMusicOn(c.musicOn);
        rt.setSoundOn(c.soundOn);
        EXPECT_FLOAT_EQ(audio().volumeOf(music), c.music) << c.musicOn << c.soundOn;
        EXPECT_FLOAT_EQ(audio().volumeOf(click), c.click) << c.musicOn << c.soundOn;
    }
    rt.setSoundOn(false);
    source("Click").play();
    EXPECT_FLOAT_EQ(audio().volumeOf(source("Click").voice()), 0.0f) << "a clip started while off starts silent";
    // The two plays are the one at the top of the test and the one just above.
    EXPECT_EQ(audio().timesPlayed("click.wav"), 2) << "and is still played, as far as the game can tell";
}

}  // namespace
}  // namespace cs::test
