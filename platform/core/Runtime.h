#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/core/ButtonFocus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/ScenePhysics.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/store/SettingsStore.h"

namespace cs {

class Behaviour;
class Button;
class Camera;

// Reads a scene by name into a fresh tree: live objects and the scene's own
// (never live) templates. Returns "" or the one message that says what is
// wrong and where. The JSON loader provides it; tests may provide their own.
struct LoadedScene {
    std::unique_ptr<GameObject> objects;
    std::unique_ptr<GameObject> templates;
};
using SceneSource = std::function<std::string(const std::string& sceneName, LoadedScene& out)>;

// The runtime the game runs on: one scene of objects, the run-wide templates,
// time, input, physics, delayed calls, sound, the store and the log.
//
// Frame order (kept by a test):
//   1. input snapshot → pointer edges, then the input filters (an ad overlay
//      takes the taps here, before any hook reads them), then the button
//      focus (walking keys; Enter or A taken for the focused button)
//   2. start hooks of everything visible, enabled and not yet started
//   3. update hooks (only of behaviours started before this frame's updates)
//   4. button presses (the focused button's Enter or A, then press and
//      release inside a visible, interactable button)
//   5. due delayed calls
//   6. fixed physics steps, each followed by its contact and trigger events
//   7. frame services (ad notifications)
//   8. end-of-frame destruction
//   9. a requested scene load
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- services
    Log& log() { return log_; }
    Random& random() { return random_; }
    SettingsStore& store() { return *store_; }
    // Puts a store in place; gives back the one it replaces (a watched
    // replay plays on a store of its own and hands the player's back after).
    std::unique_ptr<SettingsStore> setStore(std::unique_ptr<SettingsStore> store);
    AudioOutput& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioOutput> audio);
    ScenePhysics& physics() { return *physics_; }
    // A fresh world with other settings; only before a scene is loaded.
    void setPhysicsSettings(const PhysicsSettings& settings);
    const Input& input() const { return input_; }
    Input& input() { return input_; }

    // ---- run-wide templates: loaded once per run, never live, never destroyed
    GameObject& templates() { return *templates_; }
    GameObject* findTemplate(const std::string& path) const;

    // ---- scenes
    void setSceneSource(SceneSource source, std::vector<std::string> knownScenes);
    bool knowsScene(const std::string& name) const;
    // Deferred to the end of the frame; an unknown name is refused with a log line.
    bool requestSceneLoad(const std::string& name);
    // Asked before a requested scene is loaded: false keeps the request for
    // a later frame (a browser page still bringing the levels' files).
    void setSceneGate(std::function<bool(const std::string&)> gate) { sceneGate_ = std::move(gate); }
    // Music of the live scene that found no clip (its file came later) starts now.
    void replayMissedMusic();
    // Loads at once (start-up and tests); returns "" or the loader's message.
    std::string loadSceneNow(const std::string& name);
    // Reads a scene without making it the active one (start-up reads the
    // first scene early, to know its pictures and sounds); "" or the
    // loader's message.
    std::string readScene(const std::string& name, LoadedScene& out) const;
    void adoptScene(const std::string& name, LoadedScene loaded)
    {
        adoptScene(name, std::move(loaded.objects), std::move(loaded.templates));
    }
    // Makes a tree built in code the active scene (tests and tools).
    void adoptScene(const std::string& name, std::unique_ptr<GameObject> objects,
                    std::unique_ptr<GameObject> sceneTemplates = nullptr);
    const std::string& activeSceneName() const { return sceneName_; }
    // Runs as each scene is made the active one: after the old scene is gone,
    // before any of the new one's creation hooks (the app sets the seed a
    // level's run starts from here).
    void setSceneStartHook(std::function<void(const std::string&)> hook) { sceneStartHook_ = std::move(hook); }

    // ---- replay codes: the app records each level run and can play a code
    // back; the game's buttons ask it through these.
    // The replay code of the level run now going, "" where the app keeps none;
    // one that opens at a frame of the run (a fall's look back) when given one.
    void setRunCodeSource(std::function<std::string(long opensAt)> source) { runCodeSource_ = std::move(source); }
    std::string runCode(long opensAt = -1) const { return runCodeSource_ ? runCodeSource_(opensAt) : ""; }
    // Starts watching a code from the next frame: "" when it will play, or
    // the one line on why it cannot (no player for codes here, or the code's own fault).
    void setCodeWatcher(std::function<std::string(const std::string&)> watcher) { codeWatcher_ = std::move(watcher); }
    std::string watchCode(const std::string& code)
    {
        return codeWatcher_ ? codeWatcher_(code) : std::string("replays cannot be watched here");
    }
    GameObject& sceneRoot() { return *sceneRoot_; }
    // Object by path of names from the scene root, e.g. "Canvas/GameOver/Coins".
    GameObject* find(const std::string& path) const;
    // Any visible object with the tag, or null.
    GameObject* findWithTag(const std::string& tag) const;
    Camera* mainCamera() const;

    // ---- objects
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    void destroy(GameObject& object);

    // ---- time
    float deltaTime() const { return deltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    double gameTime() const { return gameTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    // A paused world: game time, physics, delayed calls and every sound that
    // is playing stand still, and the pointer reaches only buttons (the pause
    // screen's), never the game. Loading a scene ends a pause.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // The system's millisecond tick count; tests can replace the clock.
    std::uint64_t ticksMs() const;
    void setTickSource(std::function<std::uint64_t()> source) { tickSource_ = std::move(source); }

    // ---- sound groups: music (looping sources) and sound effects (the rest),
    // each on or off; a source of a group that is off plays silently.
    void setMusicOn(bool on);
    void setSoundOn(bool on);
    bool musicOn() const { return musicOn_; }
    bool soundOn() const { return soundOn_; }

    // ---- the player's wish for calm motion: effects that move the view or
    // drift for show (a camera dip, dust, drifting scenery) hold still.
    void setReducedMotion(bool on) { reducedMotion_ = on; }
    bool reducedMotion() const { return reducedMotion_; }

    // ---- leaving the program: the game asks, the app's loop ends after this frame
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- delayed self-calls
    void invoke(Behaviour& target, const std::string& operation, float delaySeconds);
    void cancelInvoke(Behaviour& target, const std::string& operation);
    int pendingCalls(const Behaviour& target, const std::string& operation) const;
    // Every call still queued, also those whose target has died and not yet been dropped.
    std::size_t pendingCallCount() const { return calls_.size(); }

    // ---- the frame
    void frame(float seconds, const InputSnapshot& input = {});
    // Services run once per frame after physics (the ad network delivers here).
    void addFrameService(std::function<void()> service) { services_.push_back(std::move(service)); }
    // Filters run right after the input snapshot, before the start hooks.
    void addInputFilter(std::function<void(Input&)> filter) { inputFilters_.push_back(std::move(filter)); }
    // The button that the keyboard and the pad are on, and its ring.
    const ButtonFocus& focus() const { return focus_; }
    // Topmost visible button under a canvas point, or null.
    Button* buttonAt(Vec2 canvasPoint) const;
    // Clicks a button if it is visible and interactable; false otherwise.
    bool clickButton(Button& button);

    // Visibility bookkeeping, called by GameObject::setActive.
    void visibilityChanged(GameObject& object, bool wasVisible);
    // A component of this live object was added, enabled or disabled.
    void componentsChanged(GameObject& object)
    {
        hooksChanged(object);
        ++sceneVersion_;
    }
    // Which hooks of this live object run may have changed (a behaviour
    // started, or left or rejoined the updates).
    void hooksChanged(GameObject& object);
    // A live object was moved by game code (physics follows it).
    void objectMoved(const GameObject& object) { physics_->objectMoved(object); }
    // A live object is being freed.
    void objectFreed(const GameObject& object);
    // A camera was shown; mainCamera looks among those.
    void cameraShown(Camera& camera);
    // A button was shown; buttonsInTreeOrder holds those.
    void buttonShown(Button& button);
    // The buttons of the scene that have been shown (each object's first), in
    // tree order, the order they draw in: callers check visibility, enabled
    // and interactable. Kept between frames, without a walk over the scene.
    const std::vector<Button*>& buttonsInTreeOrder() const;
    // Moves on whenever objects are made, shown, hidden or destroyed, components
    // added, enabled or disabled, or a scene loaded; never on moves or field
    // changes. Whoever keeps lists of the live scene (the renderer) remakes them
    // when it differs from the count they were made at.
    std::uint64_t sceneVersion() const { return sceneVersion_; }

    // Walks the live scene depth-first in tree order.
    void forEachLive(const std::function<void(GameObject&)>& visit) const;

    // Objects and behaviours the frame has looked at so far (hook lists,
    // hook-list refreshes and walks of the scene), summed over the run: the
    // work of a frame that does not grow with objects that sit still.
    std::uint64_t objectsVisited() const { return visits_; }

private:
    struct PendingCall {
        Handle<Behaviour> target;
        std::string operation;
        double due = 0.0;
        std::uint64_t order = 0;
    };

    void makeLive(GameObject& root);
    void awakeVisible(const std::vector<GameObject*>& objects);
    void awakeTree(GameObject& root);
    void showTree(GameObject& root);
    void hideTree(GameObject& root);
    void refreshHookLists();
    void countWaitingStarts();
    void runStarts();
    void runUpdates();
    void runButtons();
    void runDueCalls();
    void runPhysics();
    void dispatch(GameObject& to, GameObject& other, bool trigger);
    void destroyPending();
    void unloadScene();
    void callOperation(Behaviour& target, const std::string& operation);

    Log log_;
    Random random_;
    Input input_;
    ButtonFocus focus_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<ScenePhysics> physics_;
    std::unique_ptr<GameObject> templates_;
    std::unique_ptr<GameObject> sceneRoot_;
    std::unique_ptr<GameObject> sceneTemplates_;
    std::string sceneName_;
    SceneSource sceneSource_;
    std::function<void(const std::string&)> sceneStartHook_;
    std::function<std::string(long)> runCodeSource_;
    std::function<std::string(const std::string&)> codeWatcher_;
    std::vector<std::string> knownScenes_;
    std::string pendingScene_;
    std::function<bool(const std::string&)> sceneGate_;
    std::vector<PendingCall> calls_;
    std::uint64_t callOrder_ = 0;
    std::vector<std::function<void()>> services_;
    std::vector<std::function<void(Input&)>> inputFilters_;
    std::vector<Handle<GameObject>> doomed_;
    // The behaviours whose start and update hooks run, one segment per
    // top-level object of the scene, in tree order (keyed by the order in
    // which the top-level objects joined the scene). A change under one
    // top-level object collects that object's subtree again, not the scene:
    // a crate or a puff that appears or goes costs its own few objects.
    struct HookSegment {
        Handle<GameObject> top;
        std::vector<Handle<Behaviour>> toStart;
        std::vector<Handle<Behaviour>> toUpdate;
    };
    mutable std::vector<Handle<Camera>> cameras_;
    mutable std::vector<Handle<Button>> buttons_;
    mutable std::vector<Button*> buttonOrder_;
    mutable std::uint64_t buttonOrderVersion_ = 0;
    mutable bool buttonsChanged_ = true;
    std::vector<std::uint64_t> treeKey(const GameObject& object) const;
    bool earlierInTree(const GameObject& a, const GameObject& b) const;
    std::map<std::uint64_t, HookSegment> segments_;
    std::size_t waitingStarts_ = 0;  // behaviours in the segments' toStart lists
    std::map<std::uint64_t, Handle<GameObject>> staleTops_;
    bool allHooksStale_ = true;
    std::uint64_t nextTopOrder_ = 1;
    std::uint64_t sceneVersion_ = 0;
    mutable std::uint64_t visits_ = 0;
    void sceneChanged()
    {
        allHooksStale_ = true;
        ++sceneVersion_;
    }
    void objectChanged(GameObject& object)
    {
        hooksChanged(object);
        ++sceneVersion_;
    }
    void joinTop(GameObject& top) { top.topOrder_ = nextTopOrder_++; }
    void collectSegment(GameObject& top);
    Handle<Button> pressedButton_;
    void refreshSoundVolumes();

    bool paused_ = false;
    bool musicOn_ = true;
    bool soundOn_ = true;
    bool reducedMotion_ = false;
    bool quitRequested_ = false;
    float deltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double gameTime_ = 0.0;
    float physicsAccumulator_ = 0.0f;
    std::int64_t frameCount_ = 0;
    std::function<std::uint64_t()> tickSource_;
};

}  // namespace cs
