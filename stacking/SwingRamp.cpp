/*
 * Watches the manager's crate count and, once no crate is on its way down, picks the step for that
 * count and draws a gust. The step sets the swing's pace; the gust shifts the swing limits and the
 * spawn point from calm positions saved in start. Banner and wind display are then brought up to
 * date every frame from bannerLeft_, current_ and wind_.
 */
#include "stacking/SwingRamp.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/base/Random.h"
#include "platform/core/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "stacking/RampStage.h"
#include "tower/StackSurvey.h"

namespace cs {

namespace {
constexpr int kGustSteps = 100;          // a gust is one of 201 even steps from -wind to +wind
constexpr float kStreamerLength = 20.0f;  // canvas pixels per unit of wind
constexpr float kStreamerShortest = 14.0f;
}  // namespace

void SwingRamp::describe(Describe<SwingRamp>& d)
{
    d.name("SwingRamp")
        .field("Banner", &SwingRamp::Banner)
        .field("BannerText", &SwingRamp::BannerText)
        .field("bannerFor", &SwingRamp::bannerFor)
        .field("SpawnPoint", &SwingRamp::SpawnPoint)
        .field("WindPole", &SwingRamp::WindPole)
        .field("Streamer", &SwingRamp::Streamer)
        .field("WindClouds", &SwingRamp::WindClouds)
        .field("cloudSpan", &SwingRamp::cloudSpan)
        .field("cloudPerWind", &SwingRamp::cloudPerWind);
}

std::string SwingRamp::validate() const
{
    // Written as a negated range so that NaN fails too.
    if (!(bannerFor > 0.0f && bannerFor <= 10.0f))
        return "field 'bannerFor': expected seconds above 0, at most 10";
    return cloudSpan > 0.0f && cloudPerWind >= 0.0f ? "" : "fields 'cloudSpan' and 'cloudPerWind': expected above 0";
}

void SwingRamp::start()
{
    // The calm values are read only here, before any gust has shifted them, so the GameManager
    // must be registered by now.
    if (const GameManager* manager = GameManager::instan.get()) {
        calmMin_ = manager->min_X;
        calmMax_ = manager->max_X;
    }
    if (const GameObject* spawn = SpawnPoint.get())
        calmSpawnX_ = spawn->position().x;
    setActiveOf(Banner, false);
    showWind();
}

std::string SwingRamp::saying() const
{
    const Text* label = BannerText.get();
    return bannerLeft_ > 0.0f && label != nullptr ? label->text : "";
}

void SwingRamp::say(const std::string& words)
{
    setTextOf(BannerText, words);
    setActiveOf(Banner, true);
    // New words during a running notice replace the old ones and start the full time again.
    bannerLeft_ = bannerFor;
}

void SwingRamp::showBanner()
{
    // Past this test the banner is showing, so it is switched off once, in the frame its time runs
    // out.
    if (bannerLeft_ <= 0.0f)
        return;
    bannerLeft_ -= deltaTime();
    if (bannerLeft_ <= 0.0f)
        setActiveOf(Banner, false);
}

std::vector<const RampStage*> SwingRamp::stages() const
{
    std::vector<const RampStage*> out;
    for (const auto& child : owner()->children())
        if (const auto* s = child->get<RampStage>())
            out.push_back(s);
    // Ascending order is what lets stageFor keep the last match. Steps with the same fromCrate
    // stay in child order, so the later child wins.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fromCrate < b->fromCrate; });
    return out;
}

const RampStage* SwingRamp::stageFor(int counted) const
{
    const RampStage* found = nullptr;
    // With steps from 0, 5 and 10, a count of 7 passes the first two and yields the one from 5.
    for (const RampStage* s : stages())
        if (s->fromCrate <= counted)
            found = s;
    return found;
}

void SwingRamp::update()
{
    const GameManager* manager = GameManager::instan.get();
    // seenCount_ starts at -1, so a first count of 0 is already new and the first crate gets its
    // step and gust. While a crate falls the count is not marked as seen, and the test repeats
    // next frame.
    if (manager != nullptr && manager->surv != seenCount_ && !StackSurvey::of(runtime()).anyOnItsWay) {
        seenCount_ = manager->surv;
        nextCrate(seenCount_);
    }
    showBanner();
    showWind();
}

// Between two crates: the last has landed (or fallen), the next is not made yet.
void SwingRamp::nextCrate(int counted)
{
    GameManager& manager = *GameManager::instan.get();
    const RampStage* s = stageFor(counted);
    // A count below the first step finds none and leaves current_ alone; an unchanged step is not
    // announced again.
    if (s != current_ && s != nullptr) {
        current_ = s;
        // The pace changes; the way the swing is going does not.
        manager.move_Speed = std::copysign(s->speed, manager.move_Speed);
        if (!s->announce.empty())
            say(s->announce);
    }
    // Cleared first, so a step without wind ends the last gust.
    wind_ = 0.0f;
    if (current_ != nullptr && current_->wind > 0.0f) {
        // The upper end is left out, hence the + 1. With wind 2, a draw of -50 makes a gust of -1.
        // Calm steps take no draw from the generator.
        const int draw = random().range(-kGustSteps, kGustSteps + 1);
        wind_ = current_->wind * static_cast<float>(draw) / static_cast<float>(kGustSteps);
        gusts_.push_back(wind_);
    }
    blow(manager);
}

void SwingRamp::blow(GameManager& manager)
{
    // Added to the calm values, not the current ones, so gusts do not pile up: limits -2 and 2
    // under wind 1 become -1 and 3, still 4 apart.
    manager.min_X = calmMin_ + wind_;
    manager.max_X = calmMax_ + wind_;
    if (GameObject* spawn = SpawnPoint.get()) {
        const Vec3 p = spawn->position();
        spawn->setPosition({calmSpawnX_ + wind_, p.y, p.z});
    }
}

void SwingRamp::showWind()
{
    const bool windy = current_ != nullptr && current_->wind > 0.0f;
    setActiveOf(WindPole, windy);
    if (GameObject* streamer = Streamer.get()) {
        if (auto* image = streamer->get<Image>()) {
            // Wind -2 gives 14 + 40 = 54 pixels, centred 27 left of the pole so that one end stays
            // at it.
            const float length = kStreamerShortest + kStreamerLength * std::fabs(wind_);
            // The streamer flies downwind from its pole, at the object's x.
            image->size.x = length;
            const Vec3 pole = streamer->parent() != nullptr ? streamer->parent()->position() : Vec3{};
            streamer->setPosition({pole.x + std::copysign(length / 2.0f, wind_), streamer->position().y, 0.0f});
        }
    }
    GameObject* clouds = WindClouds.get();
    if (clouds == nullptr)
        return;
    clouds->setActive(windy);
    // Calm motion: the wind's clouds stand still; the streamer still shows the wind.
    if (!windy || runtime().reducedMotion())
        return;
    const float step = wind_ * cloudPerWind * deltaTime();
    for (const auto& cloud : clouds->children()) {
        Vec3 local = cloud->localPosition();
        local.x += step;
        // Shifting by the whole width keeps the overshoot and so the clouds' spacing: with a span
        // of 9, a cloud at 9.2 goes to -8.8.
        if (local.x > cloudSpan)
            local.x -= 2.0f * cloudSpan;
        else if (local.x < -cloudSpan)
            local.x += 2.0f * cloudSpan;
        cloud->setLocalPosition(local);
    }
}

}  // namespace cs
