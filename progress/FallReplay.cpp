#include "progress/FallReplay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "level/DailyTower.h"
#include "level/GameManager.h"
#include "platform/base/Canvas.h"
#include "platform/base/HostPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/ScenePhysics.h"
#include "platform/store/SettingsStore.h"
#include "stacking/BoxScript.h"
#include "stacking/CrateStack.h"

namespace cs {

namespace {
constexpr float kFramesPerSecond = 60.0f;
constexpr std::int64_t kRecordedAfterCrash = 60;  // frames: the crates on their way down

bool isCrate(const GameObject& o)
{
    const auto* box = o.get<BoxScript>();
    return box != nullptr && o.tag() == "Box";
}
}  // namespace

void FallReplay::describe(Describe<FallReplay>& d)
{
    d.name("FallReplay")
        .field("Panel", &FallReplay::Panel)
        .field("Caption", &FallReplay::Caption)
        .field("EndPanel", &FallReplay::EndPanel)
        .field("Actor", &FallReplay::Actor)
        .field("TipMark", &FallReplay::TipMark)
        .field("ContactMark", &FallReplay::ContactMark)
        .field("ButtonSFX", &FallReplay::ButtonSFX)
        .field("SaveButton", &FallReplay::SaveButton)
        .field("BackButton", &FallReplay::BackButton)
        .field("seconds", &FallReplay::seconds)
        .field("speed", &FallReplay::speed)
        .field("playTop", &FallReplay::playTop)
        .operation("WatchAgain", &FallReplay::WatchAgain)
        .operation("Save", &FallReplay::Save)
        .operation("Back", &FallReplay::Back);
}

void FallReplay::start()
{
    // Callers of playFrom() and shownFrame() count frames from here, while the ring stores the
    // runtime's count.
    runStart_ = runtime().frameCount();
    setActiveOf(Panel, false);
    // Kept because showSave() moves the button and needs the place to return it to.
    if (const GameObject* back = BackButton.get())
        backAt_ = back->localPosition();
}

void FallReplay::update()
{
    if (playing_) {
        // With speed 0.25 and a tick of 1/60 second, at_ grows by a quarter of a frame, so each
        // recorded frame stays up for four ticks. The cap holds the look back on its last frame
        // until stopShowing().
        at_ = std::min(to_, at_ + deltaTime() * kFramesPerSecond * speed);
        placeActors(at_);
        return;
    }
    // Taken once, at the first frame that sees the run over; recording then goes on for 60 more
    // frames.
    if (crashedAt_ < 0 && GameManager::gameover)
        crashedAt_ = runtime().frameCount();
    if (crashedAt_ < 0 || runtime().frameCount() - crashedAt_ <= kRecordedAfterCrash)
        record();
}

// Only what moved last frame: what physics solved, and the held crate,
// which game code swings. A settled tower adds nothing.
void FallReplay::record()
{
    const auto frame = static_cast<std::uint32_t>(runtime().frameCount());
    GameObject* held = CrateStack::live().held();
    auto keep = [&](GameObject& o) { ring_.add({frame, numberOf(o), o.position().x, o.position().y, o.angle()}); };
    for (const Handle<GameObject>& handle : runtime().physics().solvedLastFrame()) {
        GameObject* o = handle.get();
        if (o == nullptr || !isCrate(*o))
            continue;
        keep(*o);
        // Already recorded from the solved list; without this it would get two poses in one frame.
        if (o == held)
            held = nullptr;
    }
    if (held != nullptr && held->isVisible())
        keep(*held);
}

std::uint32_t FallReplay::numberOf(GameObject& crate)
{
    auto it = numbers_.find(&crate);
    // A crate made where a destroyed one was gets a number of its own.
    if (it != numbers_.end() && known_[it->second].crate.get() == &crate)
        return it->second;
    // The number is the index into known_, which is how show() gets from a pose to the crate's
    // picture and to the crate itself.
    const auto number = static_cast<std::uint32_t>(known_.size());
    const auto* sprite = crate.get<Sprite>();
    known_.push_back({Handle<GameObject>(&crate), sprite != nullptr ? sprite->picture : "",
                      static_cast<std::int64_t>(runtime().frameCount())});
    numbers_[&crate] = number;
    return number;
}

// Without a platform collider the defaults stand: top at 0 and ends a billion units out, so no
// ground edge comes into play. A collider 6 wide centred on x = 0 gives ends at -3 and 3.
FallCause::Ground FallReplay::ground() const
{
    FallCause::Ground g;
    const GameObject* ground = runtime().findWithTag("Platform");
    const auto* collider = ground != nullptr ? ground->get<BoxCollider>() : nullptr;
    if (collider == nullptr)
        return g;
    const Vec3 at = ground->position();
    g.top = at.y + collider->offset.y + collider->size.y / 2;
    g.left = at.x + collider->offset.x - collider->size.x / 2;
    g.right = at.x + collider->offset.x + collider->size.x / 2;
    return g;
}

void FallReplay::WatchAgain()
{
    playSoundOf(ButtonSFX);
    // A negative start asks show() for the usual look back before the crash.
    if (!playing_)
        show(-1);
}

bool FallReplay::playFrom(long runFrame)
{
    // show() collects the visible crates and adds to actors_, so a look back under way must first
    // bring the crates back and clear its actors.
    if (playing_)
        stopShowing();
    if (!show(runStart_ + runFrame))
        return false;
    showSave(false);
    return true;
}

// Without the Save button, Back moves to x = 0; its height is unchanged.
void FallReplay::showSave(bool shown)
{
    setActiveOf(SaveButton, shown);
    if (GameObject* back = BackButton.get())
        back->setLocalPosition(shown ? backAt_ : Vec3{0.0f, backAt_.y, backAt_.z});
}

long FallReplay::shownFrame() const
{
    return playing_ ? static_cast<long>(at_) - static_cast<long>(runStart_) : -1;
}

bool FallReplay::playedThrough() const { return playing_ && at_ >= to_; }

// Sets up a look back from runtime frame `from`, or from `seconds` before the crash when it is
// negative. False, with nothing changed, when there is no Actor template. The crates' poses must
// be read before the crates are hidden further down.
bool FallReplay::show(std::int64_t from)
{
    if (Actor.get() == nullptr)
        return false;
    // Every crate where it is now; those the ring never saw stood there all along.
    std::vector<FallCause::Still> now;
    runtime().forEachLive([&](GameObject& o) {
        if (o.isVisible() && isCrate(o))
            now.push_back({numberOf(o), o.position().x, o.position().y, o.angle()});
    });
    // The seconds before the crash and the one after it, while the crates come down.
    const std::int64_t now64 = runtime().frameCount();
    const std::int64_t crash = crashedAt_ >= 0 ? crashedAt_ : now64;
    // Opened within a second of the crash, the look back ends at the present frame, as nothing
    // later has been recorded.
    const auto end = static_cast<std::uint32_t>(std::min(now64, crash + kRecordedAfterCrash));
    const auto lookBack = static_cast<std::int64_t>(seconds * kFramesPerSecond);
    // With seconds at 4 and a crash at frame 1000, the look back runs from 760 to 1060. A
    // requested start past the end is pulled back to it.
    const std::int64_t wanted = from >= 0 ? std::min<std::int64_t>(from, end) : crash - lookBack;
    // Frames the ring no longer holds whole are skipped, since crates would be missing poses
    // there.
    const auto first = static_cast<std::uint32_t>(
        std::max<std::int64_t>(ring_.oldestWholeFrame(), std::max<std::int64_t>(0, wanted)));
    const std::vector<PoseRing::Pose> history = ring_.since(first);
    // The cause is sought only in the frames to be shown, and each crate's turn is measured from
    // its first pose among them.
    cause_ = FallCause::find(history, now, ground());
    log().debug("fall: frames " + std::to_string(first) + " to " + std::to_string(end) + " looked at");
    log().debug(cause_.found ? "fall: crate " + std::to_string(cause_.crate) + " tipped at frame " +
                                   std::to_string(cause_.frame) + " over (" + std::to_string(cause_.contactX) + ", " +
                                   std::to_string(cause_.contactY) + ")" + (cause_.overGround ? ", the ground's edge" : "")
                             : "fall: no crate tipped in the " + std::to_string(history.size()) + " poses looked at");

    // One sprite a crate: the crates of the run step aside while they play.
    std::unordered_map<std::uint32_t, std::size_t> slot;
    // The reference points into actors_ and the next new crate may move that storage, so it must
    // be used before the next call.
    auto actorFor = [&](std::uint32_t number) -> Playing& {
        auto [it, isNew] = slot.emplace(number, actors_.size());
        if (isNew) {
            GameObject* actor = instantiate(*Actor.get());
            if (auto* sprite = actor->get<Sprite>())
                sprite->picture = known_[number].picture;
            // The last value marks a crate first seen after the look back's start; placeActors()
            // hides it until its first pose.
            actors_.push_back({Handle<GameObject>(actor), {}, {}, known_[number].firstSeen > first});
        }
        return actors_[it->second];
    };
    for (const FallCause::Still& s : now) {
        Playing& p = actorFor(s.crate);
        p.end = s;
        p.track.clear();
    }
    float highest = -1e30f;
    for (const PoseRing::Pose& pose : history) {
        // A crate destroyed since has no resting pose in `now`, but gets an actor here, and its
        // track then supplies every pose.
        actorFor(pose.crate).track.push_back(pose);
        highest = std::max(highest, pose.y);
    }
    frameLookBack(highest);
    // The real crates are only switched off, and remembered in hidden_, so that stopShowing() can
    // switch the same ones on again.
    for (const FallCause::Still& s : now)
        if (GameObject* crate = known_[s.crate].crate.get()) {
            crate->setActive(false);
            hidden_.emplace_back(crate);
        }
    if (cause_.found) {
        if (const GameObject* mark = TipMark.get())
            tipMark_ = Handle<GameObject>(instantiate(*mark));
        if (const GameObject* mark = ContactMark.get()) {
            contactMark_ = Handle<GameObject>(instantiate(*mark));
            contactMark_.get()->setPosition({cause_.contactX, cause_.contactY, 0.0f});
        }
    }
    from_ = static_cast<float>(first);
    to_ = static_cast<float>(end);
    at_ = from_;
    playing_ = true;
    setActiveOf(EndPanel, false);
    setActiveOf(Panel, true);
    // Places everything at once, so the first picture does not show actors where the template
    // stood.
    placeActors(at_);
    return true;
}

// Widens the view upwards until the highest recorded pose fits under the HUD, with the bottom edge
// held still. `highest` keeps its huge negative start value when nothing was recorded, and the
// view is then left alone.
void FallReplay::frameLookBack(float highest)
{
    Camera* camera = runtime().mainCamera();
    if (camera == nullptr || highest < -1e29f)
        return;
    GameObject& eye = *camera->owner();
    // A crate's half height and a little sky over it.
    constexpr float kClearance = 0.9f;
    const float bottom = eye.position().y - camera->size;
    // The part of the view under the HUD, as a share of the view's height.
    const float open = 1.0f - std::clamp(playTop / static_cast<float>(kCanvasHeight), 0.0f, 0.9f);
    // camera->size is half the view's height. With bottom at -5, highest at 7.1 and 0.8 of the
    // view open, 13 / 1.6 = 8.125: the view reaches 11.25 and its open part ends at 8, just 0.9
    // above the highest pose. The clamp keeps `open` at 0.1 or more, so the division holds.
    const float size = (highest + kClearance - bottom) / (2.0f * open);
    if (size <= camera->size)
        return;
    // Only the first widening saves the view; a later one would save a view already widened.
    if (!viewWidened_) {
        viewWidened_ = true;
        viewY_ = eye.position().y;
        viewSize_ = camera->size;
    }
    const Vec3 at = eye.position();
    eye.setPosition({at.x, bottom + size, at.z});
    camera->size = size;
}

void FallReplay::restoreView()
{
    Camera* camera = runtime().mainCamera();
    // The exchange clears the flag even without a camera, so a second call does nothing.
    if (!std::exchange(viewWidened_, false) || camera == nullptr)
        return;
    GameObject& eye = *camera->owner();
    const Vec3 at = eye.position();
    eye.setPosition({at.x, viewY_, at.z});
    camera->size = viewSize_;
}

// Shows each actor at its latest pose up to this frame, without blending: with poses at frames 100
// and 103, frame 102 still shows the one from 100. Before its first pose an actor stands at that
// pose, and without any pose at its resting place.
void FallReplay::placeActors(float frame)
{
    const auto f = static_cast<std::uint32_t>(frame);
    for (Playing& p : actors_) {
        GameObject* actor = p.actor.get();
        if (actor == nullptr)
            continue;
        PoseRing::Pose pose{f, p.end.crate, p.end.x, p.end.y, p.end.angle};
        // The empty-track test matters for a crate that never moved while recording: show()
        // numbers it only then, so it looks new although it stood there all along.
        const bool made = !p.madeMeanwhile || p.track.empty() || p.track.front().frame <= f;
        actor->setActive(made);
        if (!p.track.empty()) {
            pose = p.track.front();
            for (const PoseRing::Pose& q : p.track) {
                if (q.frame > f)
                    break;
                pose = q;
            }
        }
        actor->setPosition({pose.x, pose.y, 0.0f});
        actor->setAngle(pose.angle);
        if (cause_.found && pose.crate == cause_.crate)
            if (GameObject* mark = tipMark_.get()) {
                mark->setActive(made);
                mark->setPosition({pose.x, pose.y, 0.0f});
            }
    }
    // The contact mark appears only from the frame the tipping began; the ring round the crate is
    // there from the start.
    const bool tipped = cause_.found && f >= cause_.frame;
    setActiveOf(contactMark_, tipped);
    std::string caption = "Why did it fall?  \u00bc speed";
    if (!cause_.found)
        caption += "\nNo crate tipped over in these seconds.";
    else if (tipped)
        caption += cause_.overGround ? "\nThe ringed crate tipped over the ground's edge (red)."
                                     : "\nThe ringed crate tipped over the red edge below it.";
    else
        caption += "\nWatch the ringed crate.";
    setTextOf(Caption, caption);
}

// The time is cut to whole seconds: 76.9 gives "1:16".
std::string FallReplay::savedText(const std::string& scene, const std::string& day, float fallsAtSeconds,
                                  const std::string& code)
{
    const int whole = static_cast<int>(fallsAtSeconds);
    char at[16];
    std::snprintf(at, sizeof at, "%d:%02d", whole / 60, whole % 60);
    return "Crate Stack \u00b7 " + scene + " " + day + "\nThe fall starts at " + at + "\n" + code;
}

// Empty when the store lives in memory or the host has no files. The name holds only scene and
// day, so another save for the same two replaces the file.
std::string FallReplay::saveFile() const
{
    const std::string& save = store().path();
    if (save.empty() || !HostPage::hasFiles())
        return "";
    return (std::filesystem::path(save).parent_path() /
            ("fall-" + runtime().activeSceneName() + "-" + DailyTower::day + ".txt"))
        .string();
}

void FallReplay::Save()
{
    playSoundOf(ButtonSFX);
    // The code opens where this look back does: whoever watches it is taken
    // straight to the fall.
    const std::string code = runtime().runCode(playing_ ? static_cast<long>(from_) - static_cast<long>(runStart_) : -1);
    // Nothing is copied or written without a code.
    if (code.empty()) {
        setTextOf(Caption, "No code saved: this is a replay (or a run not recorded).");
        return;
    }
    // With the run starting at frame 200 and the tipping at 4760, this is 4560 frames, or 76
    // seconds. Without a cause it is the start of the look back.
    const float fallsAt = static_cast<float>(cause_.found ? cause_.frame : from_) - static_cast<float>(runStart_);
    const std::string text =
        savedText(runtime().activeSceneName(), DailyTower::day, std::max(0.0f, fallsAt) / kFramesPerSecond, code);
    std::string where = HostPage::copyText(text) ? "Copied to the clipboard." : "";
    if (const std::string file = saveFile(); !file.empty()) {
        std::ofstream out(file, std::ios::trunc);
        out << text << '\n';
        out.close();
        // Tested after close(), so a write that fails while being flushed is not reported as
        // saved.
        if (out)
            where += (where.empty() ? "" : " ") + std::string("Saved in ") + file;
    }
    setTextOf(Caption, "A replay code that opens at the fall" + std::string(where.empty() ? "." : ": ") + where);
}

void FallReplay::Back()
{
    playSoundOf(ButtonSFX);
    if (playing_)
        stopShowing();
}

// Destroys the actors and marks, then brings back the crates, the view, the buttons and the end
// panel. Save is shown again here because playFrom() may have hidden it.
void FallReplay::stopShowing()
{
    playing_ = false;
    for (const Playing& p : actors_)
        if (GameObject* actor = p.actor.get())
            destroy(*actor);
    actors_.clear();
    for (const Handle<GameObject>& crate : hidden_)
        setActiveOf(crate, true);
    hidden_.clear();
    for (Handle<GameObject>* mark : {&tipMark_, &contactMark_}) {
        if (GameObject* m = mark->get())
            destroy(*m);
        *mark = {};
    }
    restoreView();
    showSave(true);
    setActiveOf(Panel, false);
    setActiveOf(EndPanel, true);
}

}  // namespace cs
