#include "stacking/CrateStack.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "stacking/BoxScript.h"
#include "tower/StackSurvey.h"

namespace cs {

namespace {

bool landed(const BoxScript& crate)
{
    return !crate.isHeld() && crate.ignoresContacts() && crate.ignoresTriggers() && !crate.isLost();
}

// Only visible crates tagged "Box" are crates of the stack: a golden crate
// carries the script but is ground to the others.
bool counts(const BoxScript& crate) { return crate.owner()->isVisible() && crate.owner()->tag() == "Box"; }

// This stack answers every survey of the scene's crates, from program start.
const bool answersTheSurvey =
    (StackSurvey::answeredBy([](Runtime& runtime) { return CrateStack::live().survey(runtime); }), true);

}  // namespace

CrateStack& CrateStack::live()
{
    static CrateStack stack;
    return stack;
}

void CrateStack::clear() { *this = CrateStack(); }

void CrateStack::add(BoxScript& crate)
{
    crate.keptInStack = true;
    onItsWay_.emplace_back(nextOrder_++, Handle<BoxScript>(&crate));
}

bool CrateStack::keeps(const BoxScript& crate) const { return crate.keptInStack; }

void CrateStack::settled(BoxScript& crate) { settled_.emplace_back(&crate); }

void CrateStack::place(const GameObject& object, std::uint64_t order, const Handle<BoxScript>& crate)
{
    if (auto it = places_.find(&object); it != places_.end())
        landed_.erase(Landed{it->second.y, it->second.order, {}});
    const float y = object.position().y;
    landed_.insert(Landed{y, order, crate});
    places_[&object] = Place{y, order};
}

// A crate whose flags say it has landed joins the landed ones for good.
void CrateStack::takeLanded(Runtime& runtime)
{
    (void)runtime;
    std::erase_if(onItsWay_, [&](const auto& entry) {
        ++visits_;
        BoxScript* crate = entry.second.get();
        if (crate == nullptr)
            return true;
        if (!landed(*crate) || crate->owner()->tag() != "Box")
            return false;
        place(*crate->owner(), entry.first, entry.second);
        return true;
    });
}

// Landed crates change height only when physics moves them: those it solved
// in the last frame, and so far in this one, are placed again. After a frame
// that nobody surveyed, every landed crate is.
void CrateStack::followMoves(Runtime& runtime)
{
    const ScenePhysics& physics = runtime.physics();
    const bool missedAFrame = !followed_ || physics.frameCount() > seenPhysicsFrame_ + 1;
    const bool newFrame = !followed_ || physics.frameCount() != seenPhysicsFrame_;
    followed_ = true;
    seenPhysicsFrame_ = physics.frameCount();
    if (missedAFrame) {
        resurvey();
        return;
    }
    if (newFrame)
        replace(physics.solvedLastFrame());
    replace(physics.solvedThisFrame());
}

void CrateStack::replace(const std::vector<Handle<GameObject>>& moved)
{
    for (const Handle<GameObject>& handle : moved) {
        ++visits_;
        const GameObject* object = handle.get();
        if (object == nullptr)
            continue;
        auto it = places_.find(object);
        if (it == places_.end())
            continue;
        if (object->position().y == it->second.y)
            continue;
        auto entry = landed_.find(Landed{it->second.y, it->second.order, {}});
        if (entry == landed_.end())
            continue;
        const Handle<BoxScript> crate = entry->crate;
        if (crate.get() == nullptr || crate->owner() != object)
            continue;  // the address of a crate that is gone
        place(*object, it->second.order, crate);
    }
}

void CrateStack::resurvey()
{
    std::vector<Landed> all(landed_.begin(), landed_.end());
    landed_.clear();
    places_.clear();
    for (const Landed& entry : all) {
        ++visits_;
        if (BoxScript* crate = entry.crate.get())
            place(*crate->owner(), entry.order, entry.crate);
    }
}

// The highest landed crate that still counts; crates that are gone leave the list.
const GameObject* CrateStack::topCrate()
{
    for (auto it = landed_.begin(); it != landed_.end();) {
        ++visits_;
        BoxScript* crate = it->crate.get();
        if (crate == nullptr) {
            it = landed_.erase(it);
            continue;
        }
        if (counts(*crate))
            return crate->owner();
        ++it;
    }
    return nullptr;
}

StackSurvey CrateStack::survey(Runtime& runtime)
{
    followMoves(runtime);
    takeLanded(runtime);
    StackSurvey out;
    for (const auto& [order, handle] : onItsWay_) {
        ++visits_;
        BoxScript* crate = handle.get();
        if (crate == nullptr || !counts(*crate))
            continue;
        if (crate->isHeld())
            out.held = crate->owner();  // the newest one, should there be more
        else
            out.anyOnItsWay = true;
    }
    out.top = topCrate();
    return out;
}

GameObject* CrateStack::held() const
{
    GameObject* newest = nullptr;
    for (const auto& [order, handle] : onItsWay_)
        if (const BoxScript* crate = handle.get(); crate != nullptr && counts(*crate) && crate->isHeld())
            newest = crate->owner();
    return newest;
}

void CrateStack::tapSettled(Runtime& runtime)
{
    if (runtime.frameCount() == tappedFrame_)
        return;
    tappedFrame_ = runtime.frameCount();
    if (GameManager::gameover || GameManager::LevelCompleted || !runtime.input().pointerWentDown())
        return;
    std::erase_if(settled_, [](const Handle<BoxScript>& h) { return h.empty(); });
    // Every crate of the tower, on every tap: the re-roll of the gravity of
    // every crate is the game's rule. It is a draw and a store per crate.
    for (const Handle<BoxScript>& handle : settled_) {
        BoxScript* crate = handle.get();
        if (crate != nullptr && crate->isActiveAndEnabled() && !crate->owner()->isDestroyed())
            crate->DropBox();
    }
}

}  // namespace cs
