#include "platform/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <sstream>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
constexpr int kMaxStepsPerFrame = 8;

// The system's millisecond tick count: on Linux the steady clock counts from boot.
std::uint64_t steadyMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool takesPartInPhysics(const GameObject& o) { return o.get<Body>() != nullptr || o.get<BoxCollider>() != nullptr; }

// Depth-first, tree order, over a snapshot so that hooks may add objects.
void collect(GameObject& root, std::vector<GameObject*>& out)
{
    out.push_back(&root);
    for (const auto& c : root.children())
        collect(*c, out);
}

std::vector<GameObject*> treeOf(GameObject& root)
{
    std::vector<GameObject*> all;
    collect(root, all);
    return all;
}

// The enabled behaviours of a visible object and those under it, in tree
// order, parted into those still to start and those started that take
// updates. A hidden object hides its whole subtree, so the walk does not go
// in there. Counts the objects it looks at.
void collectVisibleBehaviours(const GameObject& o, std::vector<Handle<Behaviour>>& toStart,
                              std::vector<Handle<Behaviour>>& toUpdate, std::uint64_t& visits)
{
    ++visits;
    if (!o.activeSelf() || o.isDestroyed() || !o.isLive())
        return;
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->enabled()) {
            if (!b->started())
                toStart.emplace_back(b);
            else if (b->updating())
                toUpdate.emplace_back(b);
        }
    for (const auto& child : o.children())
        collectVisibleBehaviours(*child, toStart, toUpdate, visits);
}

}  // namespace

Runtime::Runtime()
    : store_(std::make_unique<SettingsStore>()),
      audio_(std::make_unique<SilentAudio>()),
      physics_(std::make_unique<ScenePhysics>()),
      templates_(std::make_unique<GameObject>("Templates")),
      sceneRoot_(std::make_unique<GameObject>("Scene")),
      tickSource_(steadyMs)
{
    sceneRoot_->runtime_ = this;
    sceneRoot_->live_ = true;
    sceneRoot_->awoken_ = true;
    templates_->runtime_ = this;
}

Runtime::~Runtime()
{
    // Objects go before the services their components talk to.
    unloadScene();
}

std::unique_ptr<SettingsStore> Runtime::setStore(std::unique_ptr<SettingsStore> store)
{
    std::swap(store_, store);
    return store;
}

void Runtime::setAudio(std::unique_ptr<AudioOutput> audio)
{
    audio_ = std::move(audio);
    audio_->setPaused(paused_);
}

void Runtime::setPhysicsSettings(const PhysicsSettings& settings)
{
    assert(sceneRoot_->children().empty() && "replace physics before a scene is loaded");
    physics_ = std::make_unique<ScenePhysics>(settings);
}

// ---------------------------------------------------------------- lookup

namespace {
GameObject* findPath(const GameObject& root, const std::string& path)
{
    const GameObject* node = &root;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        node = node->child(part);
        if (node == nullptr)
            return nullptr;
    }
    return const_cast<GameObject*>(node);
}
}  // namespace

GameObject* Runtime::findTemplate(const std::string& path) const { return findPath(*templates_, path); }

GameObject* Runtime::find(const std::string& path) const { return findPath(*sceneRoot_, path); }

GameObject* Runtime::findWithTag(const std::string& tag) const
{
    GameObject* found = nullptr;
    forEachLive([&](GameObject& o) {
        if (found == nullptr && o.tag() == tag && o.isVisible())
            found = &o;
    });
    return found;
}

void Runtime::cameraShown(Camera& camera)
{
    for (const auto& h : cameras_)
        if (h.get() == &camera)
            return;
    cameras_.emplace_back(&camera);
}

// The first enabled camera of a visible object in tree order, among the
// cameras ever shown (a hidden one may be shown again).
Camera* Runtime::mainCamera() const
{
    std::erase_if(cameras_, [](const Handle<Camera>& h) { return h.empty(); });
    Camera* found = nullptr;
    for (const auto& h : cameras_) {
        Camera* c = h.get();
        ++visits_;
        if (!c->enabled() || !c->owner()->isVisible() || c->owner()->get<Camera>() != c)
            continue;
        if (found == nullptr || earlierInTree(*c->owner(), *found->owner()))
            found = c;
    }
    return found;
}

bool Runtime::earlierInTree(const GameObject& a, const GameObject& b) const
{
    auto chain = [](const GameObject& o) {
        std::vector<const GameObject*> up;
        for (const GameObject* p = &o; p != nullptr; p = p->parent_)
            up.push_back(p);
        return std::vector<const GameObject*>(up.rbegin(), up.rend());
    };
    const auto ca = chain(a);
    const auto cb = chain(b);
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    if (i == ca.size() || i == cb.size())
        return ca.size() < cb.size();  // an ancestor comes before what lies under it
    if (ca[i]->parent_ == sceneRoot_.get())
        return ca[i]->topOrder_ < cb[i]->topOrder_;
    for (const auto& sibling : ca[i]->parent_->children())
        if (sibling.get() == ca[i] || sibling.get() == cb[i])
            return sibling.get() == ca[i];
    return false;
}

void Runtime::forEachLive(const std::function<void(GameObject&)>& visit) const
{
    std::vector<GameObject*> all;
    for (const auto& c : sceneRoot_->children())
        collect(*c, all);
    visits_ += all.size();
    for (GameObject* o : all)
        if (!o->isDestroyed())
            visit(*o);
}

// ---------------------------------------------------------------- scenes

void Runtime::setSceneSource(SceneSource source, std::vector<std::string> knownScenes)
{
    sceneSource_ = std::move(source);
    knownScenes_ = std::move(knownScenes);
}

bool Runtime::knowsScene(const std::string& name) const
{
    return std::find(knownScenes_.begin(), knownScenes_.end(), name) != knownScenes_.end();
}

bool Runtime::requestSceneLoad(const std::string& name)
{
    if (!knowsScene(name)) {
        log_.warning("no scene named \"" + name + "\"; staying in \"" + sceneName_ + "\"");
        return false;
    }
    pendingScene_ = name;
    return true;
}

std::string Runtime::readScene(const std::string& name, LoadedScene& out) const
{
    if (!sceneSource_ || !knowsScene(name))
        return "no scene named \"" + name + "\"";
    return sceneSource_(name, out);
}

std::string Runtime::loadSceneNow(const std::string& name)
{
    LoadedScene loaded;
    if (std::string err = readScene(name, loaded); !err.empty())
        return err;
    adoptScene(name, std::move(loaded));
    return "";
}

void Runtime::adoptScene(const std::string& name, std::unique_ptr<GameObject> objects,
                         std::unique_ptr<GameObject> sceneTemplates)
{
    unloadScene();
    // Each scene starts in a fresh world with the clock's odd part-step
    // dropped: what happens in a level then depends only on the level, so
    // a run recorded from the middle of a session plays the same on its own.
    // (Box2D's trees and contact lists otherwise keep the order the last
    // scene's bodies left behind.)
    const PhysicsSettings settings = physics_->settings();
    physics_ = std::make_unique<ScenePhysics>(settings);
    physicsAccumulator_ = 0.0f;
    sceneChanged();
    setPaused(false);
    sceneName_ = name;
    if (sceneStartHook_)
        sceneStartHook_(name);
    sceneTemplates_ = sceneTemplates ? std::move(sceneTemplates) : std::make_unique<GameObject>("SceneTemplates");
    sceneTemplates_->runtime_ = this;
    // Move the top-level objects under our own root, then every creation hook
    // of the scene runs before any start hook (those come with the first frame).
    std::vector<std::unique_ptr<GameObject>> tops;
    if (objects)
        for (auto& c : objects->children_) {
            c->parent_ = nullptr;
            tops.push_back(std::move(c));
        }
    for (auto& top : tops) {
        GameObject& added = sceneRoot_->addChild(std::move(top));
        joinTop(added);
        makeLive(added);
    }
    std::vector<GameObject*> all;
    for (const auto& c : sceneRoot_->children())
        collect(*c, all);
    awakeVisible(all);
    for (const auto& c : sceneRoot_->children())
        if (c->isVisible())
            showTree(*c);
}

void Runtime::replayMissedMusic()
{
    std::vector<GameObject*> all;
    for (const auto& c : sceneRoot_->children())
        collect(*c, all);
    for (GameObject* o : all)
        for (auto* s : o->getAll<SoundSource>())
            if (s->loop && s->missedClip() && s->enabled())
                s->play();
}

void Runtime::unloadScene()
{
    sceneChanged();
    std::vector<GameObject*> all;
    for (const auto& c : sceneRoot_->children())
        collect(*c, all);
    for (GameObject* o : all) {
        // Music stops with its scene; a one-shot (the click of the button
        // that changed the scene) is left to finish.
        for (auto* s : o->getAll<SoundSource>())
            if (s->loop)
                s->stop();
        if (takesPartInPhysics(*o))
            physics_->objectDestroyed(*o);
    }
    sceneRoot_->children_.clear();
    sceneTemplates_.reset();
    pressedButton_.reset();
    doomed_.clear();
    // Pending calls of the old scene's objects are dropped with them.
    std::erase_if(calls_, [](const PendingCall& c) { return c.target.empty(); });
}

// ---------------------------------------------------------------- objects

void Runtime::makeLive(GameObject& root)
{
    root.runtime_ = this;
    root.live_ = true;
    for (const auto& c : root.children())
        makeLive(*c);
}

// Creation hooks of the visible objects not yet awoken, in the order given.
// The list is made before the first hook runs, so hooks may add objects:
// what a hook makes is awoken as it is made.
void Runtime::awakeVisible(const std::vector<GameObject*>& objects)
{
    for (GameObject* o : objects)
        if (o->isVisible() && !o->awoken_)
            awakeTree(*o);
}

// Creation hooks of one object (not its children).
void Runtime::awakeTree(GameObject& o)
{
    o.awoken_ = true;
    for (const auto& c : o.getAll<Behaviour>())
        if (!o.isDestroyed())
            c->awake();
}

void Runtime::showTree(GameObject& root)
{
    std::vector<GameObject*> all;
    collect(root, all);
    for (GameObject* o : all) {
        if (!o->isVisible() || o->shown_)
            continue;
        o->shown_ = true;
        if (takesPartInPhysics(*o))
            physics_->objectShown(*o);
        for (const auto& c : o->components())
            c->onShown();
    }
}

void Runtime::hideTree(GameObject& root)
{
    std::vector<GameObject*> all;
    collect(root, all);
    for (GameObject* o : all) {
        if (!o->shown_ || o->isVisible())
            continue;
        o->shown_ = false;
        if (takesPartInPhysics(*o))
            physics_->objectHidden(*o);
        for (const auto& c : o->components())
            c->onHidden();
    }
}

void Runtime::visibilityChanged(GameObject& object, bool wasVisible)
{
    const bool nowVisible = object.isVisible();
    if (wasVisible == nowVisible)
        return;
    objectChanged(object);
    if (nowVisible) {
        awakeVisible(treeOf(object));
        showTree(object);
    } else {
        hideTree(object);
    }
}

GameObject* Runtime::instantiate(const GameObject& original, GameObject* parent)
{
    std::unique_ptr<GameObject> copy = original.cloneTree();
    GameObject& host = parent ? *parent : *sceneRoot_;
    // The template's position is taken relative to the new parent.
    GameObject& added = host.addChild(std::move(copy));
    added.setLocalPosition(original.localPosition());
    if (!host.isLive() && &host != sceneRoot_.get())
        return &added;  // copied into a template tree: stays an original
    if (&host == sceneRoot_.get())
        joinTop(added);
    makeLive(added);
    objectChanged(added);
    awakeVisible(treeOf(added));
    if (added.isVisible())
        showTree(added);
    return &added;
}

void Runtime::destroy(GameObject& object)
{
    if (object.isDestroyed() || !object.isLive())
        return;
    object.markDestroyed();
    objectChanged(object);
    hideTree(object);
    doomed_.push_back(Handle<GameObject>(&object));
}

void Runtime::destroyPending()
{
    auto doomed = std::move(doomed_);
    doomed_.clear();
    for (auto& h : doomed) {
        GameObject* o = h.get();
        if (o == nullptr || o->parent() == nullptr)
            continue;
        std::vector<GameObject*> all;
        collect(*o, all);
        for (GameObject* d : all)
            if (takesPartInPhysics(*d))
                physics_->objectDestroyed(*d);
        auto& siblings = o->parent()->children_;
        std::erase_if(siblings, [o](const std::unique_ptr<GameObject>& c) { return c.get() == o; });
    }
    std::erase_if(calls_, [](const PendingCall& c) { return c.target.empty(); });
}

// ---------------------------------------------------------------- time and calls

void Runtime::setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

std::uint64_t Runtime::ticksMs() const { return tickSource_(); }

void Runtime::invoke(Behaviour& target, const std::string& operation, float delaySeconds)
{
    if (target.classInfo().operation(operation) == nullptr) {
        // A misspelt name would otherwise never run and never say so.
        log_.warning("delayed call refused: '" + target.classInfo().name + "' has no operation '" + operation + "'");
        return;
    }
    calls_.push_back({Handle<Behaviour>(&target), operation, gameTime_ + std::max(0.0f, delaySeconds), callOrder_++});
}

void Runtime::cancelInvoke(Behaviour& target, const std::string& operation)
{
    std::erase_if(calls_, [&](const PendingCall& c) { return c.target.get() == &target && c.operation == operation; });
}

int Runtime::pendingCalls(const Behaviour& target, const std::string& operation) const
{
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const PendingCall& c) {
        return c.target.get() == &target && c.operation == operation;
    }));
}

void Runtime::callOperation(Behaviour& target, const std::string& operation)
{
    if (const OperationInfo* op = target.classInfo().operation(operation))
        op->invoke(target, "");
}

void Runtime::runDueCalls()
{
    // Only calls due by now and scheduled before this phase; a call scheduled
    // from a call runs no earlier than the next frame.
    std::vector<PendingCall> due;
    std::vector<PendingCall> later;
    for (auto& c : calls_)
        (c.due <= gameTime_ + 1e-9 ? due : later).push_back(std::move(c));
    calls_ = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](const PendingCall& a, const PendingCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : due) {
        Behaviour* target = c.target.get();
        if (target == nullptr || target->owner() == nullptr || target->owner()->isDestroyed())
            continue;
        // A cancel from an earlier call of this same phase still counts.
        callOperation(*target, c.operation);
    }
}

// ---------------------------------------------------------------- the frame

void Runtime::hooksChanged(GameObject& object)
{
    GameObject* top = &object;
    while (top->parent_ != nullptr && top->parent_ != sceneRoot_.get())
        top = top->parent_;
    if (top->parent_ == nullptr)
        return;  // the root itself, or a tree outside the scene
    staleTops_[top->topOrder_] = Handle<GameObject>(top);
}

void Runtime::objectFreed(const GameObject& object)
{
    // The end-of-frame destruction and scene unloading take objects out of
    // the world first; this catches any that go another way.
    if (physics_)
        physics_->objectDestroyed(const_cast<GameObject&>(object));
}

void Runtime::collectSegment(GameObject& top)
{
    HookSegment segment;
    segment.top = Handle<GameObject>(&top);
    collectVisibleBehaviours(top, segment.toStart, segment.toUpdate, visits_);
    if (segment.toStart.empty() && segment.toUpdate.empty())
        segments_.erase(top.topOrder_);
    else
        segments_[top.topOrder_] = std::move(segment);
}

// The lists are collected again only where something changed what they
// hold: an object shown, hidden, made or destroyed, a component added,
// enabled or disabled, a behaviour started or leaving or rejoining the
// updates. Between such changes a frame costs no walk over the scene.
void Runtime::refreshHookLists()
{
    if (allHooksStale_) {
        allHooksStale_ = false;
        staleTops_.clear();
        segments_.clear();
        for (const auto& top : sceneRoot_->children())
            collectSegment(*top);
        countWaitingStarts();
        return;
    }
    if (staleTops_.empty())
        return;
    auto stale = std::move(staleTops_);
    staleTops_.clear();
    for (auto& [order, handle] : stale) {
        GameObject* top = handle.get();
        if (top == nullptr || top->parent_ != sceneRoot_.get())
            segments_.erase(order);
        else
            collectSegment(*top);
    }
    countWaitingStarts();
}

void Runtime::countWaitingStarts()
{
    waitingStarts_ = 0;
    for (const auto& [order, segment] : segments_)
        waitingStarts_ += segment.toStart.size();
}

// The lists are not changed while they are walked: a hook that shows, makes
// or destroys something only marks its part stale for the next phase.
void Runtime::runStarts()
{
    refreshHookLists();
    // Nearly every frame has nothing to start: no walk over the segments then.
    if (waitingStarts_ == 0)
        return;
    for (const auto& [order, segment] : segments_) {
        for (const auto& h : segment.toStart) {
            ++visits_;
            Behaviour* b = h.get();
            if (b && !b->started_ && b->isActiveAndEnabled() && !b->owner()->isDestroyed()) {
                b->started_ = true;
                hooksChanged(*b->owner());  // it moves to the updates
                b->start();
            }
        }
    }
}

void Runtime::runUpdates()
{
    refreshHookLists();
    for (const auto& [order, segment] : segments_) {
        for (const auto& h : segment.toUpdate) {
            ++visits_;
            Behaviour* b = h.get();
            if (b && b->started_ && b->updating_ && b->isActiveAndEnabled() && !b->owner()->isDestroyed())
                b->update();
        }
    }
}

Button* Runtime::buttonAt(Vec2 p) const
{
    Button* top = nullptr;  // later in tree order draws on top
    for (Button* b : buttonsInTreeOrder())
        if (b->enabled() && b->interactable && b->owner()->isVisible() && b->contains(p))
            top = b;
    return top;
}

void Runtime::buttonShown(Button& button)
{
    for (const auto& h : buttons_)
        if (h.get() == &button)
            return;
    buttons_.emplace_back(&button);
    buttonsChanged_ = true;
}

// Where an object stands in tree order: the order its top-level object
// joined the scene, then its place among its siblings at each level down.
std::vector<std::uint64_t> Runtime::treeKey(const GameObject& object) const
{
    std::vector<std::uint64_t> key;
    for (const GameObject* o = &object; o != nullptr && o != sceneRoot_.get(); o = o->parent_) {
        if (o->parent_ == sceneRoot_.get() || o->parent_ == nullptr) {
            key.push_back(o->topOrder_);
            continue;
        }
        const auto& siblings = o->parent_->children();
        std::uint64_t at = 0;
        while (at < siblings.size() && siblings[at].get() != o)
            ++at;
        key.push_back(at);
    }
    std::reverse(key.begin(), key.end());
    return key;
}

const std::vector<Button*>& Runtime::buttonsInTreeOrder() const
{
    if (!buttonsChanged_ && buttonOrderVersion_ == sceneVersion_)
        return buttonOrder_;
    buttonsChanged_ = false;
    buttonOrderVersion_ = sceneVersion_;
    std::erase_if(buttons_, [](const Handle<Button>& h) { return h.empty(); });
    std::vector<std::pair<std::vector<std::uint64_t>, Button*>> keyed;
    for (const auto& h : buttons_) {
        Button* b = h.get();
        ++visits_;
        const GameObject& o = *b->owner();
        if (o.isLive() && !o.isDestroyed() && o.get<Button>() == b)
            keyed.emplace_back(treeKey(o), b);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    buttonOrder_.clear();
    for (const auto& [key, b] : keyed)
        buttonOrder_.push_back(b);
    return buttonOrder_;
}

bool Runtime::clickButton(Button& button)
{
    if (!button.isActiveAndEnabled() || !button.interactable || button.owner()->isDestroyed())
        return false;
    button.click();
    return true;
}

void Runtime::runButtons()
{
    if (Button* focused = focus_.takePress())
        clickButton(*focused);
    if (!input_.pointerPositionKnown())
        return;
    const Vec2 p = input_.pointerPosition();
    if (input_.pointerWentDownAnywhere())
        pressedButton_ = Handle<Button>(buttonAt(p));
    if (input_.pointerWentUp()) {
        Button* pressed = pressedButton_.get();
        pressedButton_.reset();
        if (pressed && pressed->contains(p))
            clickButton(*pressed);
    }
}

void Runtime::dispatch(GameObject& to, GameObject& other, bool trigger)
{
    if (!to.isVisible())
        return;
    for (auto* b : to.getAll<Behaviour>()) {
        if (!b->enabled() || to.isDestroyed())
            continue;
        if (trigger)
            b->onTrigger(other);
        else
            b->onContact(other);
    }
}

void Runtime::runPhysics()
{
    physicsAccumulator_ += deltaTime_;
    physics_->startFrame();
    int steps = 0;
    while (physicsAccumulator_ >= kFixedStep - 1e-6f) {
        physicsAccumulator_ -= kFixedStep;
        if (++steps > kMaxStepsPerFrame) {
            physicsAccumulator_ = 0.0f;  // a long stall: drop time rather than spiral
            break;
        }
        physics_->step(kFixedStep);
        for (const PhysicsEvent& e : physics_->takeEvents()) {
            GameObject* a = e.a.get();
            GameObject* b = e.b.get();
            if (a == nullptr || b == nullptr)
                continue;
            dispatch(*a, *b, e.trigger);
            // The first handler may have destroyed or hidden the other side.
            if (e.a.get() && e.b.get())
                dispatch(*b, *a, e.trigger);
        }
    }
    physics_->finishFrame();
}

void Runtime::frame(float seconds, const InputSnapshot& in)
{
    ++frameCount_;
    input_.begin(in);
    for (auto& filter : inputFilters_)
        filter(input_);
    focus_.read(input_, *this);
    // A tap on a button is the button's: it does not also drop the crate.
    // While paused every tap is left to the buttons.
    if (input_.pointerWentDown() &&
        (paused_ || (input_.pointerPositionKnown() && buttonAt(input_.pointerPosition()))))
        input_.claimForButton();
    deltaTime_ = paused_ ? 0.0f : std::max(0.0f, seconds) * timeScale_;
    gameTime_ += deltaTime_;

    runStarts();
    runUpdates();
    runButtons();
    runDueCalls();
    runPhysics();
    for (auto& service : services_)
        service();
    destroyPending();
    if (!pendingScene_.empty() && (!sceneGate_ || sceneGate_(pendingScene_))) {
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        if (std::string err = loadSceneNow(next); !err.empty())
            log_.warning("could not load scene \"" + next + "\": " + err);
    }
}

void Runtime::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    audio_->setPaused(paused);
}

void Runtime::setMusicOn(bool on)
{
    musicOn_ = on;
    refreshSoundVolumes();
}

void Runtime::setSoundOn(bool on)
{
    soundOn_ = on;
    refreshSoundVolumes();
}

void Runtime::refreshSoundVolumes()
{
    forEachLive([](GameObject& o) {
        for (auto* source : o.getAll<SoundSource>())
            source->refreshVolume();
    });
}

}  // namespace cs
