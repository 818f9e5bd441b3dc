#include "stacking/PerfectDrops.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/CanvasPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "tower/StackSurvey.h"

namespace cs {

Handle<PerfectDrops> PerfectDrops::instance;

namespace {
std::function<void(int)>& perfectListener()
{
    static std::function<void(int)> listener;
    return listener;
}
constexpr float kPopupAbove = 110.0f;  // canvas pixels from the crate up to its "Perfect!", clear of the "+3"
constexpr float kBelowHud = 200.0f;    // and never higher than this, clear of the HUD
}  // namespace

void PerfectDrops::describe(Describe<PerfectDrops>& d)
{
    d.name("PerfectDrops")
        .field("window", &PerfectDrops::window)
        .field("Popup", &PerfectDrops::Popup)
        .field("Canvas", &PerfectDrops::Canvas)
        .field("Ring", &PerfectDrops::Ring)
        .field("StreakPanel", &PerfectDrops::StreakPanel)
        .field("StreakText", &PerfectDrops::StreakText)
        .field("Notes", &PerfectDrops::Notes)
        .field("MissSound", &PerfectDrops::MissSound);
}

void PerfectDrops::setPerfectListener(std::function<void(int streak)> listener)
{
    perfectListener() = std::move(listener);
}

std::string PerfectDrops::validate() const
{
    // Half a crate or more would call a crate hanging off the edge perfect.
    return window >= 0.0f && window < 0.5f ? "" : "field 'window': expected 0 up to (not including) 0.5 world units";
}

void PerfectDrops::awake()
{
    if (!instance)
        instance = Handle<PerfectDrops>(this);
}

void PerfectDrops::start() { showStreak(); }

bool PerfectDrops::crateLanded(GameObject& crate, GameObject& below)
{
    PerfectDrops* judge = instance.get();
    return judge == nullptr || judge->judge(crate, below);
}

void PerfectDrops::crateFellOff()
{
    if (PerfectDrops* judge = instance.get()) {
        ++judge->lost_;
        judge->streak_ = 0;
        judge->showStreak();
    }
}

bool PerfectDrops::judge(GameObject& crate, GameObject& below)
{
    // The tower's top is the highest crate that has landed; before the first
    // one, the ground ("Platform": the bonus round's golden crate too).
    const GameObject* top = StackSurvey::of(runtime()).top;
    const bool onTower = top != nullptr ? &below == top : below.tag() == "Platform";
    const float offset = crate.position().x - below.position().x;
    if (!onTower)
        ++lost_;
    if (onTower && std::fabs(offset) <= window) {
        const Vec3 p = crate.position();
        crate.setPosition({below.position().x, p.y, p.z});
        crate.setAngle(0.0f);
        ++perfects_;
        ++streak_;
        best_ = std::max(best_, streak_);
        celebrate(crate);
        if (perfectListener())
            perfectListener()(streak_);
    } else {
        if (streak_ > 0)
            playSoundOf(MissSound);
        streak_ = 0;
    }
    showStreak();
    return onTower;
}

void PerfectDrops::celebrate(GameObject& crate)
{
    if (const GameObject* popup = Popup.get()) {
        GameObject* copy = instantiate(*popup, Canvas.get());
        const Vec2 at = canvasPointOf(runtime(), crate.position());
        copy->setPosition({at.x, std::max(at.y - kPopupAbove, kBelowHud), 0.0f});
        copy->setActive(true);
    }
    if (const GameObject* ring = Ring.get()) {
        GameObject* copy = instantiate(*ring, nullptr);
        const Vec3 p = crate.position();
        copy->setPosition({p.x, p.y, p.z});
        copy->setActive(true);
    }
    // One step up the scale per perfect in a row, and no higher than the top note.
    if (const GameObject* notes = Notes.get(); notes != nullptr && !notes->children().empty()) {
        const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(streak_), notes->children().size());
        if (auto* note = notes->children()[step - 1]->get<SoundSource>())
            note->play();
    }
}

void PerfectDrops::showStreak()
{
    const bool running = streak_ >= 2;
    setTextOf(StreakText, running ? "x" + std::to_string(streak_) : "");
    setActiveOf(StreakPanel, running);
}

}  // namespace cs
