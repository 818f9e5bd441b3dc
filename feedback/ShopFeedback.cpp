#include "feedback/ShopFeedback.h"

#include "feedback/Notice.h"
#include "level/SavedProgress.h"
#include "platform/core/GameObject.h"
#include "shop/Shop.h"

namespace cs {

namespace {
const Color kPlain{255, 255, 255, 255};

bool owned(int crateNumber)
{
    const int state = Shop::crateState(crateNumber);
    return state == SavedProgress::Equipped || state == SavedProgress::OwnedNotEquipped;
}
}  // namespace

void ShopFeedback::start()
{
    for (int n = 1; n <= Shop::kCrates; ++n)
        listenToBuyButton(n);
}

void ShopFeedback::listenToBuyButton(int crateNumber)
{
    const Shop* s = shop.get();
    GameObject* buyObject = s ? s->buyButtons[static_cast<std::size_t>(crateNumber - 1)].get() : nullptr;
    Button* buy = buyObject ? buyObject->get<Button>() : nullptr;
    if (buy == nullptr)
        return;
    // Runs after the shop's own handler: a crate still not owned was refused.
    buy->addClickHandler([self = Handle<ShopFeedback>(this), crateNumber] {
        ShopFeedback* me = self.get();
        if (me == nullptr)
            return;
        if (owned(crateNumber)) {
            playSoundOf(me->purchaseSound);
            return;
        }
        if (Notice* n = me->notice.get())
            n->show("Not enough coins");
    });
}

void ShopFeedback::update()
{
    for (int n = 1; n <= Shop::kCrates; ++n)
        showCard(n);
    showUnequipHint();
}

void ShopFeedback::showUnequipHint()
{
    const Shop* s = shop.get();
    if (s == nullptr || !unequipHint)
        return;
    // The label's own flag, not its visibility: the equipped crate may be on the other page.
    bool anyEquipped = false;
    for (const auto& label : s->equippedLabels)
        anyEquipped = anyEquipped || (label && label->activeSelf() && label->parent() && label->parent()->activeSelf());
    const Notice* n = notice.get();
    setActiveOf(unequipHint, anyEquipped && !(n != nullptr && n->isShown()));
}

void ShopFeedback::showCard(int crateNumber)
{
    const Shop* s = shop.get();
    if (s == nullptr)
        return;
    const auto i = static_cast<std::size_t>(crateNumber - 1);
    // The equip button stays for the whole visit; the buy button is gone once
    // the shop has restored an owned crate.
    const GameObject* equip = s->equipButtons[i].get();
    GameObject* card = equip ? equip->parent() : nullptr;
    if (GameObject* buyObject = s->buyButtons[i].get())
        if (Button* buy = buyObject->get<Button>())
            buy->color = Shop::Totalc < Shop::priceOf(crateNumber) ? dimmed : kPlain;
    if (card == nullptr)
        return;
    const bool isOwned = owned(crateNumber);
    GameObject* priceObject = card->child("Price");
    GameObject* ownedLabel = card->child("Owned");
    if (ownedLabel != nullptr) {
        // A centred label of its own takes the place of the coin and the price.
        ownedLabel->setActive(isOwned);
        if (priceObject != nullptr)
            priceObject->setActive(!isOwned);
    } else if (Text* price = priceObject ? priceObject->get<Text>() : nullptr) {
        price->setText(isOwned ? "Owned" : std::to_string(Shop::priceOf(crateNumber)));
    }
    if (GameObject* coin = card->child("PriceCoin"))
        coin->setActive(!isOwned);
}

}  // namespace cs
