#pragma once

#include "platform/core/Behaviour.h"
#include "feedback/Notice.h"
#include "platform/core/Components.h"
#include "shop/Shop.h"

namespace cs {

// Beside the shop: what its crate cards say without a word in the log. A buy
// button is dimmed while its crate costs more than the balance; an owned
// crate shows "Owned" in place of its price; a buy refused for want of coins
// shows "Not enough coins" for a moment, and one that buys the crate rings
// the till (`purchaseSound`) over the button's click.
//
// The way back to the plain crate is the equipped crate's own button (it
// unequips it); while a shop crate is equipped, `unequipHint` says so, in the
// strip the notice uses when it has nothing to say.
//
// It finds each card's price label and price coin beside the card's equip
// button, as "Price" and "PriceCoin".
class ShopFeedback : public Described<ShopFeedback, Behaviour> {
public:
    Handle<Shop> shop;
    Handle<Notice> notice;
    Color dimmed{150, 150, 150, 190};
    Handle<GameObject> purchaseSound;
    Handle<GameObject> unequipHint;

    void start() override;
    void update() override;

    static void describe(Describe<ShopFeedback>& d)
    {
        d.name("ShopFeedback")
            .field("shop", &ShopFeedback::shop)
            .field("notice", &ShopFeedback::notice)
            .field("dimmed", &ShopFeedback::dimmed)
            .field("purchaseSound", &ShopFeedback::purchaseSound)
            .field("unequipHint", &ShopFeedback::unequipHint);
    }

private:
    void listenToBuyButton(int crateNumber);
    void showCard(int crateNumber);
    void showUnequipHint();
};

}  // namespace cs
