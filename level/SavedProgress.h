#pragma once

#include <string>

namespace cs {

// The player's progress lives in the stored settings under these keys, each
// written the moment it changes. A crate state is one of CrateState.
namespace SavedProgress {

inline const std::string kTotalCoins = "TotalCoins";

enum CrateState : int {
    NotOwned = 0,
    Equipped = 1,
    OwnedNotEquipped = 2,
};

constexpr int kShopCrates = 12;

// "BuyCrt1" … "BuyCrt12": the number in decimal without leading zeros.
inline std::string crateKey(int crateNumber) { return "BuyCrt" + std::to_string(crateNumber); }

}  // namespace SavedProgress
}  // namespace cs
