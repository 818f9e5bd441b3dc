/*
 * Drives one runtime through scenes built in code and checks which hooks, calls, sounds and scene
 * changes each frame brings. Most tests follow one path: build a tree under a root, hand the root
 * to the runtime with adoptScene, advance time with rt.frame, then compare the journal that the
 * Recorder behaviours share or look objects up by path. The runtime owns the tree after the
 * hand-over, and references taken earlier stay in use, so adoption has to keep the same objects.
 * Because the journal accumulates, a test that compares just a later part clears it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "tests/scenarios/Recorder.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {
namespace {

// The frame counts in the delayed-call tests are worked out from this step: 0.5 s is 30 frames,
// 0.2 s is 12 and 0.1 s is 6. With another step those loops would need new counts.
constexpr float kFrame = 1.0f / 60.0f;

using RuntimeTest = RecorderTest;

TEST_F(RuntimeTest, EveryCreationHookOfASceneRunsBeforeAnyStartThenUpdatesFollow)
{
    // B1 hangs under B, so tree order here means parent first, then its children, then the next
    // sibling.
    auto root = object("Scene");
    root->addChild(object("A")).add<Recorder>();
    GameObject& b = root->addChild(object("B"));
    b.add<Recorder>();
    b.addChild(object("B1")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));

    // Creation hooks run at load, in tree order, before any frame.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"A.awake", "B.awake", "B1.awake"}));
    rt.frame(kFrame);
    // The journal has not been cleared, so the three awakes are still in front. The whole start
    // round comes before the first update: "B1.start" precedes "A.update", which lets one object's
    // update rely on another's start.
    EXPECT_EQ(Recorder::journal(),
              (std::vector<std::string>{"A.awake", "B.awake", "B1.awake", "A.start", "B.start", "B1.start", "A.update",
                                        "B.update", "B1.update"}));
    rt.frame(kFrame);
    EXPECT_EQ(times("A.start"), 1);
    EXPECT_EQ(times("A.update"), 2);
}

TEST_F(RuntimeTest, ACopyMadeDuringPlayIsCreatedAtOnceAndStartsBeforeItsFirstUpdate)
{
    auto root = object("Scene");
    root->addChild(object("A")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);

    // This template is a local object that is not part of the scene. Only the copy made from it
    // should receive hooks, under the name it takes over from the template.
    GameObject original("Copy");
    original.add<Recorder>();
    Recorder::journal().clear();
    rt.instantiate(original);
    // No frame has run since the clear, so the awake must have come from inside instantiate
    // itself.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Copy.awake"}));
    rt.frame(kFrame);
    // A is updated in this frame too, so the test compares the positions of the two entries
    // instead of the full list.
    EXPECT_LT(at("Copy.start"), at("Copy.update"));
    EXPECT_EQ(times("Copy.start"), 1);
}

TEST_F(RuntimeTest, AnObjectUnderAHiddenParentGetsNoHooksUntilTheParentIsShown)
{
    auto root = object("Scene");
    GameObject& parent = root->addChild(object("Parent", false));
    parent.addChild(object("Child")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);
    rt.frame(kFrame);
    EXPECT_TRUE(Recorder::journal().empty());

    GameObject* p = rt.find("Parent");
    GameObject* child = rt.find("Parent/Child");
    // activeSelf is the object's own flag, while isVisible also depends on its ancestors. The
    // child is switched on but sits under a hidden parent, so the two differ.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->isVisible());
    p->setActive(true);  // first activation: its creation hook now
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Child.awake"}));
    rt.frame(kFrame);
    EXPECT_EQ(times("Child.start"), 1);
    EXPECT_EQ(times("Child.update"), 1);

    // The second hide and show tells one-time hooks from repeated ones: the update count stays at
    // 1 while hidden, and showing again must add neither an awake nor a start.
    p->setActive(false);
    rt.frame(kFrame);
    EXPECT_EQ(times("Child.update"), 1);
    p->setActive(true);
    rt.frame(kFrame);
    EXPECT_EQ(times("Child.awake"), 1);  // never twice
    EXPECT_EQ(times("Child.start"), 1);
}

// Only objects with a body tell physics of their moves; one under a moved
// parent is moved with it, and one that gets its body later is heard from then.
TEST_F(RuntimeTest, BodiesFollowTheMovesOfTheirObjectsAndParentsButNotOfOthers)
{
    auto root = object("Scene");
    GameObject& carrier = root->addChild(object("Carrier"));
    carrier.addChild(object("Label"));
    GameObject& held = carrier.addChild(object("Held"));
    // Gravity would pull the body down during the frame and spoil the exact position comparisons
    // below, so it is turned off for both bodies.
    held.add<Body>().setGravityScale(0.0f);
    held.add<BoxCollider>();
    GameObject& late = root->addChild(object("Late", false));
    late.add<Body>().setGravityScale(0.0f);
    late.add<BoxCollider>();
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);

    GameObject* c = rt.find("Carrier");
    // The carrier has no body of its own. Held sits at the carrier's origin, so its world position
    // must become (3, 4, 0) as well, and its body has to learn of that move before physics writes
    // positions back.
    c->setPosition({3.0f, 4.0f, 0.0f});
    rt.frame(kFrame);
    EXPECT_EQ(rt.find("Carrier/Held")->position(), (Vec3{3.0f, 4.0f, 0.0f})) << "the write-back took it back";
    EXPECT_EQ(rt.find("Carrier/Label")->position(), (Vec3{3.0f, 4.0f, 0.0f}));

    GameObject* l = rt.find("Late");
    l->setPosition({-2.0f, 1.0f, 0.0f});  // hidden: no body yet
    l->setActive(true);
    rt.frame(kFrame);
    // The body exists by now, created when the object was shown at y = 1. Moving to y = 6 checks
    // that the object is heard from after that late creation; otherwise the next write-back would
    // return it to the old place.
    l->setPosition({-2.0f, 6.0f, 0.0f});
    rt.frame(kFrame);
    EXPECT_EQ(l->position(), (Vec3{-2.0f, 6.0f, 0.0f}));
}

TEST_F(RuntimeTest, ADisabledBehaviourIsNotStartedOrUpdated)
{
    auto root = object("Scene");
    auto& r = root->addChild(object("A")).add<Recorder>();
    // Disabled before the scene is adopted, yet awake still appears in the journal below. Awake
    // depends on the object being visible, while start and update also need the behaviour enabled.
    r.setEnabled(false);
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"A.awake"}));
}

// The runtime keeps its lists of behaviours to start and update between
// frames; every change made during play must reach them, in tree order.
TEST_F(RuntimeTest, ChangesMadeDuringPlayReachTheHooksInTreeOrder)
{
    auto root = object("Scene");
    root->addChild(object("A")).add<Recorder>();
    root->addChild(object("B")).add<Recorder>();
    root->addChild(object("C"));
    root->addChild(object("D")).add<Recorder>().setEnabled(false);
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);
    // These references are fetched once and used by the steps below. The one to B must not be used
    // after the step that destroys it, because the object is gone once that frame ends.
    GameObject& a = *rt.find("A");
    GameObject& d = *rt.find("D");
    GameObject& b = *rt.find("B");
    GameObject& c = *rt.find("C");

    // One row of the table. The steps run on the same scene and build on each other, so each
    // expected frame reflects all the changes above it, and moving a row changes the lists of
    // those after it.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> frame;  // the hooks of the frame after it
    };
    // Starts of newly running behaviours come before the frame's updates, so adding to C gives
    // "C.start" first and "C.update" last. After the second Recorder joins A, both log under the
    // same name, hence two "A.update" entries but a single "A.start".
    const std::vector<Step> steps = {
        {"nothing", [] {}, {"A.update", "B.update"}},
        {"A disabled", [&] { a.get<Recorder>()->setEnabled(false); }, {"B.update"}},
        {"A enabled again", [&] { a.get<Recorder>()->setEnabled(true); }, {"A.update", "B.update"}},
        {"a behaviour added to C", [&] { c.add<Recorder>(); }, {"C.start", "A.update", "B.update", "C.update"}},
        {"B hidden", [&] { b.setActive(false); }, {"A.update", "C.update"}},
        {"B shown", [&] { b.setActive(true); }, {"A.update", "B.update", "C.update"}},
        {"D, disabled since the load, enabled", [&] { d.get<Recorder>()->setEnabled(true); },
         {"D.start", "A.update", "B.update", "C.update", "D.update"}},
        {"a behaviour added to A, before B in the tree", [&] { a.add<Recorder>(); },
         {"A.start", "A.update", "A.update", "B.update", "C.update", "D.update"}},
        {"B destroyed", [&] { rt.destroy(b); }, {"A.update", "A.update", "C.update", "D.update"}},
        {"nothing, B gone", [] {}, {"A.update", "A.update", "C.update", "D.update"}},
    };
    for (const Step& step : steps) {
        step.change();
        // Clearing after the change drops the awake that adding a behaviour writes at once,
        // leaving just the hooks of the coming frame to compare.
        Recorder::journal().clear();
        rt.frame(kFrame);
        EXPECT_EQ(Recorder::journal(), step.frame) << step.what;
    }
}

TEST_F(RuntimeTest, CopiesRemapReferencesInsideTheTreeAndKeepThoseOutside)
{
    auto root = object("Scene");
    GameObject& outside = root->addChild(object("Outside"));
    rt.adoptScene("Test", std::move(root));

    GameObject original("Crate");
    GameObject& inner = original.addChild(object("Inner"));
    auto& toInner = original.add<Recorder>();
    // Three references are set up: from the outer object to its own child, from the child to an
    // object of the scene, and from a button binding to the child. The first and third must point
    // into the copy afterwards, the second must stay as it is.
    toInner.other = Handle<GameObject>(&inner);
    auto& toOutside = inner.add<Recorder>();
    toOutside.other = Handle<GameObject>(rt.find("Outside"));
    Button& button = original.add<Button>();
    button.onClick.push_back({Handle<GameObject>(&inner), "Recorder", "Ping", ""});

    // The second argument becomes the parent of the copy. It also happens to be the target of the
    // outside reference, which must still not be treated as part of the copied tree.
    GameObject* copy = rt.instantiate(original, &outside);
    ASSERT_NE(copy, nullptr);
    GameObject* copyInner = copy->child("Inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(copy->get<Recorder>()->other.get(), copyInner);
    EXPECT_EQ(copyInner->get<Recorder>()->other.get(), rt.find("Outside"));
    EXPECT_EQ(copy->get<Button>()->onClick[0].target.get(), copyInner);
    EXPECT_EQ(copy->parent(), rt.find("Outside"));
    // The original stays untouched and never live.
    EXPECT_EQ(toInner.other.get(), &inner);
    EXPECT_FALSE(original.isLive());
}

TEST_F(RuntimeTest, CopiesTakeTheActiveFlagsOfTheirTemplate)
{
    rt.adoptScene("Test", object("Scene"));
    GameObject original("Off");
    original.setActive(false);
    original.add<Recorder>();
    GameObject* copy = rt.instantiate(original);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Recorder::journal().empty());  // created hidden: no creation hook yet
    copy->setActive(true);
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Off.awake"}));
}

TEST_F(RuntimeTest, DestructionHappensAtTheEndOfTheFrameAndHandlesThenTestEmpty)
{
    auto root = object("Scene");
    root->addChild(object("Doomed")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    rt.frame(kFrame);

    GameObject* doomed = rt.find("Doomed");
    Handle<GameObject> handle(doomed);
    // A handle to the component is kept beside the one to the object, because both kinds have to
    // turn empty when the object goes.
    Handle<Recorder> behaviour(doomed->get<Recorder>());
    rt.destroy(*doomed);
    EXPECT_TRUE(handle);  // still there until the frame ends
    // Destroying hides the object at once although it still exists. That is what keeps its hooks
    // from running in the frame at whose end it is removed.
    EXPECT_FALSE(doomed->isVisible());
    Recorder::journal().clear();
    rt.frame(kFrame);
    EXPECT_TRUE(Recorder::journal().empty());  // no hooks after destroy
    EXPECT_FALSE(handle);
    EXPECT_FALSE(behaviour);
    EXPECT_EQ(rt.find("Doomed"), nullptr);
}

TEST_F(RuntimeTest, DelayedCallsRunOncePerSchedulingAndCancelRemovesEveryCallOfTheName)
{
    auto root = object("Scene");
    auto& r = root->addChild(object("A")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));

    // The same call is scheduled twice with equal delays, and the second must not replace the
    // first. Both fall due on frame 30, since 29 / 60 is about 0.483 s and 30 / 60 is 0.5 s.
    r.schedule("Ping", 0.5f);
    r.schedule("Ping", 0.5f);
    for (int i = 0; i < 29; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(r.calls, 0);  // 29 frames < 0.5 s
    rt.frame(kFrame);
    EXPECT_EQ(r.calls, 2);  // two schedulings, two calls
    rt.frame(kFrame);
    EXPECT_EQ(r.calls, 2);  // each runs once

    // These would fall due after about 6 and 12 frames, so the 30 frames below pass both times.
    // The count staying at 2 shows that one cancel removed both.
    r.schedule("Ping", 0.1f);
    r.schedule("Ping", 0.2f);
    EXPECT_EQ(rt.pendingCalls(r, "Ping"), 2);
    r.cancel("Ping");
    for (int i = 0; i < 30; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(r.calls, 2);
}

TEST_F(RuntimeTest, DelayedCallsRunInGameTimeSoTimeScaleZeroHoldsThem)
{
    auto root = object("Scene");
    auto& r = root->addChild(object("A")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    r.schedule("Ping", 0.2f);
    rt.setTimeScale(0.0f);
    // 120 frames are 2 s of real time, ten times the delay, so a call counted in real time would
    // have run long before.
    for (int i = 0; i < 120; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(r.calls, 0);
    EXPECT_EQ(rt.deltaTime(), 0.0f);
    rt.setTimeScale(1.0f);
    // 0.2 s is 12 frames; the thirteenth leaves room for rounding in the summed frame times.
    for (int i = 0; i < 13; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(r.calls, 1);
}

TEST_F(RuntimeTest, ACallOfADestroyedObjectNeverRuns)
{
    auto root = object("Scene");
    root->addChild(object("A")).add<Recorder>();
    rt.adoptScene("Test", std::move(root));
    // The call is still waiting when its object is destroyed. The 20 frames below last about 0.33
    // s, well past the delay. The result is read from the journal because the behaviour, with its
    // own counter, no longer exists by then.
    rt.find("A")->get<Recorder>()->schedule("Ping", 0.1f);
    rt.destroy(*rt.find("A"));
    Recorder::journal().clear();
    for (int i = 0; i < 20; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(times("A.Ping"), 0);
}

TEST_F(RuntimeTest, AHeldPointerIsOneTapNotOnePerFrame)
{
    rt.adoptScene("Test", object("Scene"));
    InputSnapshot down;
    // pressed marks the frame in which the pointer goes down, held the time it stays down. The
    // first frame carries both and the following ones only held, so a test of held alone would
    // report a new tap each frame.
    down.held = true;
    down.pressed = true;
    InputSnapshot held;
    held.held = true;
    InputSnapshot up;
    up.released = true;

    rt.frame(kFrame, down);
    EXPECT_TRUE(rt.input().pointerWentDown());
    rt.frame(kFrame, held);
    EXPECT_FALSE(rt.input().pointerWentDown());
    rt.frame(kFrame, held);
    EXPECT_FALSE(rt.input().pointerWentDown());
    rt.frame(kFrame, up);
    EXPECT_FALSE(rt.input().pointerWentDown());
    EXPECT_TRUE(rt.input().pointerWentUp());

    // A click whose down and up both fall into one frame still counts.
    InputSnapshot quick;
    // held stays false here, because the pointer is up again by the time the frame is sampled. The
    // press therefore has to come from the pressed flag, not from a change in held.
    quick.pressed = true;
    quick.released = true;
    rt.frame(kFrame, quick);
    EXPECT_TRUE(rt.input().pointerWentDown());
}

TEST_F(RuntimeTest, ButtonsFireOnPressAndReleaseInsideOnlyWhileVisibleAndInteractable)
{
    auto root = object("Scene");
    GameObject& target = root->addChild(object("Target"));
    auto& r = target.add<Recorder>();
    GameObject& b = root->addChild(object("Button"));
    b.setLocalPosition({270, 480, 0});
    auto& button = b.add<Button>();
    button.size = {200, 80};
    button.onClick.push_back({Handle<GameObject>(&target), "Recorder", "Ping", ""});
    rt.adoptScene("Test", std::move(root));

    // Press and release go into two separate frames, so the button has to remember between them
    // whether the press began on it. Each call advances the game by two frames.
    auto tap = [&](Vec2 down, Vec2 upAt) {
        InputSnapshot d;
        d.pressed = true;
        d.held = true;
        d.position = down;
        d.positionKnown = true;
        rt.frame(kFrame, d);
        InputSnapshot u;
        u.released = true;
        u.position = upAt;
        u.positionKnown = true;
        rt.frame(kFrame, u);
    };
    // The release is 30 across and 10 along from the button's position, within half its size of
    // 200 by 80. The point (10, 10) used below is 260 across, farther than the full width.
    tap({270, 480}, {300, 490});
    EXPECT_EQ(r.calls, 1);
    tap({270, 480}, {10, 10});  // dragged off before release
    EXPECT_EQ(r.calls, 1);
    tap({10, 10}, {270, 480});  // pressed elsewhere
    EXPECT_EQ(r.calls, 1);
    button.interactable = false;
    tap({270, 480}, {270, 480});
    EXPECT_EQ(r.calls, 1);
    // Switched back on so that being hidden is the one remaining reason for the next tap to do
    // nothing.
    button.interactable = true;
    rt.find("Button")->setActive(false);
    tap({270, 480}, {270, 480});
    EXPECT_EQ(r.calls, 1);
}

TEST_F(RuntimeTest, APressOnAButtonIsTheButtonsAndNotTheGames)
{
    auto root = object("Scene");
    GameObject& b = root->addChild(object("Button"));
    b.setLocalPosition({270, 480, 0});
    b.add<Button>().size = {200, 80};
    rt.adoptScene("Test", std::move(root));
    // Tells whether game code would see a press at this point. The buttons get the input first,
    // and a press that one of them takes is no longer reported by pointerWentDown.
    auto gameSeesTapAt = [&](Vec2 p) {
        rt.frame(kFrame, tapAt(p));
        return rt.input().pointerWentDown();
    };
    EXPECT_FALSE(gameSeesTapAt({270, 480}));
    EXPECT_TRUE(gameSeesTapAt({270, 100}));
    rt.find("Button")->get<Button>()->interactable = false;  // a dimmed button takes nothing
    EXPECT_TRUE(gameSeesTapAt({270, 480}));
}

TEST_F(RuntimeTest, SceneLoadsAreDeferredToTheEndOfTheFrameAndUnknownNamesAreRefused)
{
    int loads = 0;
    // The source builds a scene on request and the list gives the names it can serve. The counter
    // shows how often the runtime really asks, which the refused request below must not raise.
    rt.setSceneSource(
        [&](const std::string& name, LoadedScene& out) {
            ++loads;
            out.objects = object("Root");
            out.objects->addChild(object(name + "Thing")).add<Recorder>();
            return std::string();
        },
        {"One", "Two"});
    ASSERT_EQ(rt.loadSceneNow("One"), "");
    rt.frame(kFrame);
    EXPECT_TRUE(rt.requestSceneLoad("Two"));
    EXPECT_EQ(rt.activeSceneName(), "One");  // not yet
    EXPECT_NE(rt.find("OneThing"), nullptr);
    rt.frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "Two");
    EXPECT_EQ(rt.find("OneThing"), nullptr);
    EXPECT_NE(rt.find("TwoThing"), nullptr);

    EXPECT_FALSE(rt.requestSceneLoad("../../etc/passwd"));
    rt.frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "Two");
    // One load for "One" and one for "Two"; the unknown name was turned away before the source was
    // called.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(rt.log().contains("no scene named \"../../etc/passwd\"; staying in \"Two\""));
}

// Plays nothing for the clips whose files are not there yet, as a browser
// page's game before its second download is in.
class AudioWithFilesToCome : public SilentAudio {
public:
    int play(const std::string& clip, bool loop, float volume) override
    {
        // -1 stands for a voice that did not start. The base class is not called in that case, so
        // its play counts cover just the clips that were really there.
        return toCome.count(clip) != 0 ? -1 : SilentAudio::play(clip, loop, volume);
    }
    // Looked up on every play, so clearing it in the middle of a test makes the clips available
    // from then on.
    std::set<std::string> toCome;
};

TEST_F(RuntimeTest, AGatedSceneWaitsAtTheGateAndMusicThatMissedItsClipStartsOnceItComes)
{
    auto files = std::make_unique<AudioWithFilesToCome>();
    // The reference is taken before ownership moves to the runtime; moving the pointer does not
    // move the object, so the test can still change toCome later.
    AudioWithFilesToCome& audio = *files;
    audio.toCome = {"music.wav", "jingle.wav"};
    rt.setAudio(std::move(files));
    rt.setSceneSource(
        [](const std::string& name, LoadedScene& out) {
            out.objects = object("Root");
            for (const char* clip : {"music.wav", "jingle.wav"}) {
                auto& loop = out.objects->addChild(object(name + "-" + clip)).add<SoundSource>();
                loop.clip = clip;
                loop.loop = true;
            }
            return std::string();
        },
        {"Menu", "Level"});
    bool filesHere = false;
    rt.setSceneGate([&](const std::string& scene) { return filesHere || scene == "Menu"; });
    ASSERT_EQ(rt.loadSceneNow("Menu"), "");
    rt.frame(kFrame);
    SoundSource& music = *rt.find("Menu-music.wav")->get<SoundSource>();
    SoundSource& jingle = *rt.find("Menu-jingle.wav")->get<SoundSource>();
    EXPECT_TRUE(music.missedClip());
    jingle.stop();  // the game stopped this one: it stays stopped

    ASSERT_TRUE(rt.requestSceneLoad("Level"));
    // Two frames pass so that a request dropped after its first refusal at the gate would be
    // noticed once the gate opens.
    rt.frame(kFrame);
    rt.frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "Menu");  // held at the gate, and still asked for

    // The clips have to be there before the replay is asked for, or play would give -1 again and
    // the music would stay missed.
    audio.toCome.clear();
    rt.replayMissedMusic();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(music.missedClip());
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_EQ(audio.timesPlayed("jingle.wav"), 0);
    filesHere = true;
    // No second requestSceneLoad is made: the one from before is still waiting and goes through at
    // the end of this frame.
    rt.frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "Level");
}

// Remembers which clips were stopped.
class StopRecordingAudio : public SilentAudio {
public:
    int play(const std::string& clip, bool loop, float volume) override
    {
        int voice = SilentAudio::play(clip, loop, volume);
        // stop gets just a voice number, so the clip name is kept here under that number to be
        // looked up later.
        clips[voice] = clip;
        return voice;
    }
    void stop(int voice) override
    {
        stopped.push_back(clips[voice]);
        SilentAudio::stop(voice);
    }
    std::map<int, std::string> clips;
    std::vector<std::string> stopped;
};

TEST_F(RuntimeTest, LeavingASceneStopsItsMusicButLetsAClickFinish)
{
    // A plain pointer is kept for reading the results; the runtime becomes the owner on the next
    // line, so the test must not delete it.
    auto* audio = new StopRecordingAudio;
    rt.setAudio(std::unique_ptr<AudioOutput>(audio));
    auto root = object("Scene");
    auto& music = root->addChild(object("Music")).add<SoundSource>();
    music.clip = "music.wav";
    music.loop = true;
    auto& click = root->addChild(object("Click")).add<SoundSource>();
    click.clip = "click.wav";
    click.playOnAwake = false;
    rt.adoptScene("One", std::move(root));
    // Both sounds have been started when the second scene replaces the first. The looping one
    // would go on for ever if nobody stopped it, whereas the click ends by itself.
    click.play();
    rt.adoptScene("Two", object("Scene"));
    EXPECT_EQ(audio->stopped, std::vector<std::string>{"music.wav"});
}

TEST_F(RuntimeTest, RunWideTemplatesSurviveSceneLoadsWithTheirActiveFlags)
{
    rt.setSceneSource([](const std::string&, LoadedScene& out) { out.objects = object("Root"); return std::string(); },
                      {"One"});
    GameObject& crate = rt.templates().addChild(object("Crate"));
    ASSERT_EQ(rt.loadSceneNow("One"), "");
    crate.setActive(false);
    ASSERT_EQ(rt.loadSceneNow("One"), "");
    // Comparing addresses shows that the template is the same object after both loads and not a
    // fresh copy; the flag changed between the loads is therefore still in place.
    EXPECT_EQ(rt.findTemplate("Crate"), &crate);
    EXPECT_FALSE(crate.activeSelf());
    EXPECT_FALSE(crate.isLive());
}

TEST_F(RuntimeTest, SoundSourcesStartWhenSwitchedOnOrShownAndStopWhenHidden)
{
    auto root = object("Scene");
    GameObject& music = root->addChild(object("Music", false));
    auto& loop = music.add<SoundSource>();
    loop.clip = "music.wav";
    loop.loop = true;
    GameObject& thud = root->addChild(object("Thud"));
    auto& once = thud.add<SoundSource>();
    once.clip = "land.wav";
    // The two sources are silent for different reasons: the music's object is hidden, while this
    // object is visible and its component is off. No frame runs in this test, so sounds must start
    // and stop inside setActive and setEnabled themselves.
    once.setEnabled(false);
    rt.adoptScene("Test", std::move(root));

    EXPECT_EQ(loop.playCount(), 0);
    EXPECT_EQ(once.playCount(), 0);
    rt.find("Music")->setActive(true);
    EXPECT_EQ(loop.playCount(), 1);
    EXPECT_TRUE(loop.isPlaying());
    rt.find("Music")->setActive(false);
    EXPECT_FALSE(loop.isPlaying());
    once.setEnabled(true);
    EXPECT_EQ(once.playCount(), 1);
    once.setEnabled(true);  // already on: nothing
    EXPECT_EQ(once.playCount(), 1);
}

}  // namespace
}  // namespace cs::test
