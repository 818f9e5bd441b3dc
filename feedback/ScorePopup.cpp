#include "feedback/ScorePopup.h"

#include "level/GameManager.h"
#include "platform/core/CanvasPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace cs {

void ScorePopup::start()
{
    if (const GameManager* manager = GameManager::instan.get())
        coinsSeen_ = manager->Coins;
}

void ScorePopup::onTrigger(GameObject& other)
{
    if (other.tag() != "Box")
        return;
    lastCrate_ = other.position();
    crateSeen_ = true;
}

void ScorePopup::update()
{
    // The marker's own handler counts the crate and pays for it; we only look
    // at what it paid, the frame after, whichever of us heard the crate first.
    const GameManager* manager = GameManager::instan.get();
    if (manager == nullptr)
        return;
    if (manager->Coins > coinsSeen_ && crateSeen_)
        popUp(manager->Coins - coinsSeen_);
    coinsSeen_ = manager->Coins;
}

void ScorePopup::popUp(int coins)
{
    const GameObject* original = Popup.get();
    if (original == nullptr)
        return;
    GameObject* copy = instantiate(*original, Canvas.get());
    const Vec2 at = canvasPointOf(runtime(), lastCrate_);
    copy->setPosition({at.x, at.y - 30.0f, 0.0f});
    if (Text* label = copy->get<Text>())
        label->setText("+" + std::to_string(coins));
    copy->setActive(true);
}

}  // namespace cs
