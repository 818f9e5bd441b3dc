/*
 * Turns each rise in GameManager's count of paid rewards into a copy of Popup that travels to To.
 * update() launches one copy per reward not yet seen, moves every flight, then drops the flights
 * whose label is gone.
 */
#include "feedback/RewardFlyIn.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"

namespace cs {

void RewardFlyIn::describe(Describe<RewardFlyIn>& d)
{
    d.name("RewardFlyIn")
        .field("Popup", &RewardFlyIn::Popup)
        .field("Canvas", &RewardFlyIn::Canvas)
        .field("From", &RewardFlyIn::From)
        .field("FromPoint", &RewardFlyIn::FromPoint)
        .field("To", &RewardFlyIn::To)
        .field("flightTime", &RewardFlyIn::flightTime)
        .field("Sound", &RewardFlyIn::Sound);
}

std::string RewardFlyIn::validate() const
{
    if (!(flightTime > 0.0f) || flightTime > 10.0f)
        return "field 'flightTime': expected seconds above 0 and at most 10";
    return "";
}

// Rewards paid before this point count as seen, so they launch nothing.
void RewardFlyIn::start() { rewardsSeen_ = GameManager::rewardsPaid(); }

void RewardFlyIn::update()
{
    for (; rewardsSeen_ < GameManager::rewardsPaid(); ++rewardsSeen_)
        launch();
    const float dt = deltaTime();
    for (Flight& f : flights_)
        fly(f, dt);
    // Erased only after the loop, since removing a flight inside it would invalidate the
    // iteration.
    std::erase_if(flights_, [](const Flight& f) { return !f.label; });
}

void RewardFlyIn::launch()
{
    playSoundOf(Sound);
    const GameObject* original = Popup.get();
    if (original == nullptr)
        return;
    const GameObject* from = From.get();
    const Vec2 start = from && from->isVisible() ? Vec2{from->position().x, from->position().y} : FromPoint;
    GameObject* label = instantiate(*original, Canvas.get());
    label->setPosition({start.x, start.y, 0.0f});
    label->setActive(true);
    flights_.push_back({Handle<GameObject>(label), start, 0.0f});
}

void RewardFlyIn::fly(Flight& flight, float dt)
{
    GameObject* label = flight.label.get();
    if (label == nullptr)
        return;
    flight.age += dt;
    const float t = std::min(1.0f, flight.age / flightTime);
    if (t >= 1.0f) {
        destroy(*label);
        flight.label.reset();
        return;
    }
    const GameObject* to = To.get();
    // Read every frame, so a moving target is followed; with no target the label stays where it
    // started until its time is up.
    const Vec2 end = to ? Vec2{to->position().x, to->position().y} : flight.from;
    // Quick off the button, slowing into the balance.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway through the flight t is 0.5 and eased 0.75: from x 100 to x 300 the label is already
    // at 250.
    label->setPosition({flight.from.x + (end.x - flight.from.x) * eased,
                        flight.from.y + (end.y - flight.from.y) * eased, 0.0f});
}

}  // namespace cs
