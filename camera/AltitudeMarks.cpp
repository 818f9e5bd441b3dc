/*
 * Keeps height labels and a best-score flag lined up with a tower as the camera moves. Each update
 * takes the main camera's vertical span and hands it to two placers, which turn a crate count into
 * a world height and then into a canvas point. The ground height, stored best and resting flag
 * size they share are read once in start, so that has to run before the first update.
 */
#include "camera/AltitudeMarks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GameManager.h"
#include "level/SavedProgress.h"
#include "platform/core/CanvasPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "tower/StackSurvey.h"

namespace cs {

namespace {
constexpr float kPulseSeconds = 0.6f;
const Color kFlagWaiting{255, 255, 255, 255};
const Color kFlagPassed{255, 221, 87, 255};
const char* const kFlagPassedText = "Beaten";
}  // namespace

void AltitudeMarks::describe(Describe<AltitudeMarks>& d)
{
    d.name("AltitudeMarks")
        .field("Marks", &AltitudeMarks::Marks)
        .field("BestFlag", &AltitudeMarks::BestFlag)
        .field("every", &AltitudeMarks::every)
        .field("pitch", &AltitudeMarks::pitch)
        .field("markX", &AltitudeMarks::markX)
        .field("playTop", &AltitudeMarks::playTop);
}

// Both fields act as divisors in placeMarks, and only the first bad one is reported.
std::string AltitudeMarks::validate() const
{
    if (every < 1)
        return "field 'every': expected 1 or more crates";
    return pitch > 0.0f ? "" : "field 'pitch': expected world units above 0";
}

float AltitudeMarks::heightOf(int crates) const { return groundTop_ + static_cast<float>(crates) * pitch; }

void AltitudeMarks::start()
{
    if (const GameObject* ground = runtime().findWithTag("Platform"))
        groundTop_ = topEdgeOf(*ground);
    // A negative stored value becomes 0, which keeps the flag hidden.
    best_ = std::max(0, store().getInt(SavedProgress::kEndlessBest));
    // Every later swell scales this resting size, so pulses never compound.
    if (GameObject* flag = BestFlag.get())
        if (const auto* image = flag->get<Image>())
            flagSize_ = image->size;
    update();
}

void AltitudeMarks::update()
{
    const Camera* camera = runtime().mainCamera();
    if (camera == nullptr)
        return;
    const float eye = camera->owner()->position().y;
    placeMarks(*camera, eye - camera->size, eye + camera->size);
    placeBestFlag(*camera, eye - camera->size);
}

void AltitudeMarks::placeMarks(const Camera& camera, float viewBottom, float viewTop)
{
    GameObject* marks = Marks.get();
    if (marks == nullptr)
        return;
    // The first multiple of `every` whose height is in view, then up from there.
    int crates = std::max(every, every * static_cast<int>(std::ceil((viewBottom - groundTop_) / pitch / every)));
    // With every 5, pitch 1, ground at 0 and the view bottom at 12, the first label reads 15. The
    // count advances only past a shown label, so once one is out of range the rest are hidden too.
    for (const auto& label : marks->children()) {
        const Vec2 at = canvasPointOf(&camera, {0.0f, heightOf(crates), 0.0f});
        const bool shown = heightOf(crates) <= viewTop && at.y >= playTop;
        label->setActive(shown);
        if (!shown)
            continue;
        label->setPosition({markX, at.y, 0.0f});
        if (auto* text = label->get<Text>())
            text->setText(std::to_string(crates));
        crates += every;
    }
}

void AltitudeMarks::placeBestFlag(const Camera& camera, float viewBottom)
{
    GameObject* flag = BestFlag.get();
    if (flag == nullptr)
        return;
    const float height = heightOf(best_);
    flag->setActive(best_ > 0 && height >= viewBottom);
    const GameManager* manager = GameManager::instan.get();
    // Equalling the best is not enough. passed_ latches, so the pulse starts once, and best_ stays
    // put, leaving the flag at the old record.
    if (best_ > 0 && !passed_ && manager != nullptr && manager->surv > best_) {
        passed_ = true;
        // Calm motion: the flag turns gold without swelling.
        pulse_ = runtime().reducedMotion() ? 0.0f : kPulseSeconds;
        // Gold alone is lost on some eyes, and the swell on calm motion: the word changes too.
        if (GameObject* label = flag->child("Label"))
            if (auto* text = label->get<Text>())
                text->setText(kFlagPassedText);
    }
    const Vec2 at = canvasPointOf(&camera, {0.0f, height, 0.0f});
    const Vec3 p = flag->position();
    // Canvas y grows downwards, so a best above the view pins the flag at playTop.
    flag->setPosition({p.x, std::max(at.y, playTop), 0.0f});
    auto* image = flag->get<Image>();
    if (image == nullptr)
        return;
    image->color = passed_ ? kFlagPassed : kFlagWaiting;
    // The pulse: the flag swells to half as big again and settles back.
    pulse_ = std::max(0.0f, pulse_ - deltaTime());
    // Half a sine wave: 0.6 s left gives 1.0, 0.3 gives 1.5, and 0 gives 1.0 again.
    const float swell = 1.0f + 0.5f * std::sin(3.14159265f * pulse_ / kPulseSeconds);
    image->size = {flagSize_.x * swell, flagSize_.y * swell};
}

}  // namespace cs
