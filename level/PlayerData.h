#pragma once

#include "platform/core/Behaviour.h"

namespace cs {

// Coins and gems of a player; kept for level data that carries it. Nothing
// reads or stores them.
class PlayerData : public Described<PlayerData, Behaviour> {
public:
    int Coins = 0;
    int Gems = 0;

    int getCoins() const { return Coins; }
    void setCoins(int value) { Coins = value; }
    int getGems() const { return Gems; }
    void setGems(int value) { Gems = value; }

    static void describe(Describe<PlayerData>& d)
    {
        d.name("PlayerData").field("Coins", &PlayerData::Coins).field("Gems", &PlayerData::Gems);
    }
};

}  // namespace cs
