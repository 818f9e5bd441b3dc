#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "level/SavedProgress.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The crate shop. Before its first frame it shows the stored balance and
// rebuilds every crate's look from the stored crate states; every frame it
// refreshes the balance label. Its buttons buy crates, equip or unequip them
// (which decides the one crate template that is switched on, and so the crate
// the levels spawn), swap the page buttons and leave for other scenes.
//
// The main menu carries one too, for its balance label and its Play and shop
// buttons; it has no crate objects, so the crate steps find nothing to change.
class Shop : public Described<Shop, Behaviour> {
public:
    static constexpr int kCrates = SavedProgress::kShopCrates;

    // ---- run-wide values, reloaded at every shop start
    static int Totalc;  // the shop's copy of the stored balance
    // The crate states of crates 1 to 12 (SavedProgress::CrateState).
    static int buycrt1, buycrt2, buycrt3, buycrt4, buycrt5, buycrt6;
    static int buycrt7, buycrt8, buycrt9, buycrt10, buycrt11, buycrt12;

    // buycrt1 … buycrt12 by crate number (1 to 12).
    static int& crateState(int crateNumber);
    // Back to the values the program starts with (tests start each case from here).
    static void resetRunWideValues();
    // What crate N (1 to 12) costs.
    static int priceOf(int crateNumber);

    // ---- level data, in the order level data describes them
    Handle<GameObject> DefaultCrate;
    Handle<GameObject> buttsfx;
    Handle<GameObject> Up;
    Handle<GameObject> down;
    // Crate N's five objects sit at index N-1. Level data names them
    // BuyCrate01 / buycrate1but / equipbutcrate1 / equip / Equiped for crate 1,
    // BuyCrate02 / buycrate2but / equipbutcrate2 / equip2 / Equiped2 for crate 2, …
    std::array<Handle<GameObject>, kCrates> crateTemplates;
    std::array<Handle<GameObject>, kCrates> buyButtons;
    std::array<Handle<GameObject>, kCrates> equipButtons;
    std::array<Handle<GameObject>, kCrates> equipLabels;
    std::array<Handle<GameObject>, kCrates> equippedLabels;
    Handle<Text> TotalCoinstxt;

    void start() override;
    void update() override;

    void DownButton();
    void UpButton();
    void Back();
    void Play();
    // The shop screen's Play: on where the menu's Continue would go (Level 1
    // on a fresh save), so a player who stops by the shop is not sent back
    // to the first level. The menu's own Play still starts at Level 1.
    void PlayOn();
    void shop();
    // Crate1 … Crate12 and EquipCrate01 … EquipCrate12, by crate number.
    void buyCrate(int crateNumber);
    void pressEquip(int crateNumber);

    static void describe(Describe<Shop>& d);

private:
    using StateChanges = std::vector<std::pair<std::string, int>>;

    void showBalance();
    // Every crate but this one that holds "equipped" becomes "owned, not
    // equipped", in memory and in the changes about to be stored.
    static void demoteOthersStoredAsEquipped(int crateNumber, StateChanges& changes);
    void restoreCrate(int index);
    void setEquipped(int index, bool equipped);
    void click();
    void leaveFor(const std::string& scene);
};

}  // namespace cs
