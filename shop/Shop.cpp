#include "shop/Shop.h"

#include <cassert>
#include <cstdio>

#include "level/CoinArithmetic.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "level/ContinuePoint.h"

namespace cs {

int Shop::Totalc = 0;
int Shop::buycrt1 = 0;
int Shop::buycrt2 = 0;
int Shop::buycrt3 = 0;
int Shop::buycrt4 = 0;
int Shop::buycrt5 = 0;
int Shop::buycrt6 = 0;
int Shop::buycrt7 = 0;
int Shop::buycrt8 = 0;
int Shop::buycrt9 = 0;
int Shop::buycrt10 = 0;
int Shop::buycrt11 = 0;
int Shop::buycrt12 = 0;

namespace {

// Everything that differs between the twelve crates, one row per crate.
struct CrateOffer {
    const char* buyOperation;
    const char* equipOperation;
    int price;
    const char* key;
    const char* boughtLine;
    int* state;
};

const std::array<CrateOffer, Shop::kCrates> kOffers = {{
    {"Crate1", "EquipCrate01", 50, "BuyCrt1", "Bought Crate 1", &Shop::buycrt1},
    {"Crate2", "EquipCrate02", 100, "BuyCrt2", "Bought Crate 2", &Shop::buycrt2},
    {"Crate3", "EquipCrate03", 200, "BuyCrt3", "Bought Crate 3", &Shop::buycrt3},
    {"Crate4", "EquipCrate04", 350, "BuyCrt4", "Bought Crate 4", &Shop::buycrt4},
    {"Crate5", "EquipCrate05", 500, "BuyCrt5", "Bought Crate 5", &Shop::buycrt5},
    {"Crate6", "EquipCrate06", 1000, "BuyCrt6", "Bought Crate 6", &Shop::buycrt6},
    {"Crate7", "EquipCrate07", 5000, "BuyCrt7", "Bought Crate 7", &Shop::buycrt7},
    {"Crate8", "EquipCrate08", 10000, "BuyCrt8", "Bought Crate 8", &Shop::buycrt8},
    {"Crate9", "EquipCrate09", 24000, "BuyCrt9", "Bought Crate 9", &Shop::buycrt9},
    {"Crate10", "EquipCrate10", 35000, "BuyCrt10", "Bought Crate 10", &Shop::buycrt10},
    {"Crate11", "EquipCrate11", 50000, "BuyCrt11", "Bought Crate 11", &Shop::buycrt11},
    {"Crate12", "EquipCrate12", 50000, "BuyCrt12", "Bought Crate 12", &Shop::buycrt12},
}};

const CrateOffer& offerOf(int crateNumber)
{
    assert(crateNumber >= 1 && crateNumber <= Shop::kCrates && "shop crates are numbered 1 to 12");
    return kOffers[static_cast<std::size_t>(crateNumber - 1)];
}

// Level data names: crate templates carry two digits, crate 1's labels no number.
std::string twoDigits(const char* stem, int n)
{
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return stem + std::string(digits);
}
std::string numberedAfterOne(const char* stem, int n) { return n == 1 ? stem : stem + std::to_string(n); }

// Shown itself and under shown parents.
bool visible(const Handle<GameObject>& object) { return object && object->isVisible(); }

}  // namespace

int Shop::priceOf(int crateNumber) { return offerOf(crateNumber).price; }

int& Shop::crateState(int crateNumber) { return *offerOf(crateNumber).state; }

void Shop::resetRunWideValues()
{
    Totalc = 0;
    for (const CrateOffer& offer : kOffers)
        *offer.state = SavedProgress::NotOwned;
}

void Shop::describe(Describe<Shop>& d)
{
    d.name("Shop")
        .field("DefaultCrate", &Shop::DefaultCrate)
        .field("buttsfx", &Shop::buttsfx)
        .field("Up", &Shop::Up)
        .field("down", &Shop::down);
    for (int n = 1; n <= kCrates; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const std::string num = std::to_string(n);
        d.elementField(twoDigits("BuyCrate", n), &Shop::crateTemplates, i)
            .elementField("buycrate" + num + "but", &Shop::buyButtons, i)
            .elementField("equipbutcrate" + num, &Shop::equipButtons, i)
            .elementField(numberedAfterOne("equip", n), &Shop::equipLabels, i)
            .elementField(numberedAfterOne("Equiped", n), &Shop::equippedLabels, i);
    }
    d.field("TotalCoinstxt", &Shop::TotalCoinstxt);

    d.operation("DownButton", &Shop::DownButton)
        .operation("UpButton", &Shop::UpButton)
        .operation("Back", &Shop::Back)
        .operation("Play", &Shop::Play)
        .operation("PlayOn", &Shop::PlayOn)
        .operation("shop", &Shop::shop);
    for (int n = 1; n <= kCrates; ++n) {
        d.operation(offerOf(n).buyOperation, std::function<void(Shop&)>([n](Shop& s) { s.buyCrate(n); }));
        d.operation(offerOf(n).equipOperation, std::function<void(Shop&)>([n](Shop& s) { s.pressEquip(n); }));
    }
}

// ---------------------------------------------------------------- the screen

void Shop::start()
{
    showBalance();
    Totalc = store().getInt(SavedProgress::kTotalCoins);
    for (int n = 1; n <= kCrates; ++n)
        crateState(n) = store().getInt(offerOf(n).key);
    // In ascending order: a later equipped crate takes the equipped look from an earlier one.
    for (int i = 0; i < kCrates; ++i)
        restoreCrate(i);
}

void Shop::update() { showBalance(); }

// The label follows the stored balance, so coins stored elsewhere show at once.
void Shop::showBalance()
{
    setTextOf(TotalCoinstxt, std::to_string(store().getInt(SavedProgress::kTotalCoins)));
}

void Shop::restoreCrate(int index)
{
    const auto i = static_cast<std::size_t>(index);
    const int state = crateState(index + 1);
    if (state != SavedProgress::Equipped && state != SavedProgress::OwnedNotEquipped)
        return;  // not owned: the look level data gives it
    if (GameObject* buy = buyButtons[i].get())
        runtime().destroy(*buy);
    setActiveOf(equipButtons[i], true);
    const bool equipped = state == SavedProgress::Equipped;
    setActiveOf(equippedLabels[i], equipped);
    setActiveOf(equipLabels[i], !equipped);
    if (!equipped)
        return;
    for (std::size_t j = 0; j < kCrates; ++j) {
        if (j == i)
            continue;
        setActiveOf(equippedLabels[j], false);
        if (visible(equipButtons[j]))
            setActiveOf(equipLabels[j], true);
    }
}

// ---------------------------------------------------------------- buying

void Shop::buyCrate(int crateNumber)
{
    const CrateOffer& offer = offerOf(crateNumber);
    const auto n = static_cast<std::size_t>(crateNumber - 1);
    // Pay from the balance as stored now: coins stored elsewhere while the
    // shop is open (a rewarded video) must not be lost by this purchase.
    Totalc = store().getInt(SavedProgress::kTotalCoins);
    const int balance = Totalc;
    click();
    if (balance < offer.price) {
        log().debug("Not Enough Coins");
        return;
    }
    Totalc = spendCoins(Totalc, offer.price);
    GameManager::TotalCoins = spendCoins(GameManager::TotalCoins, offer.price);
    *offer.state = SavedProgress::Equipped;
    // The coins, the crate and the crate it takes over from in one write: a
    // purchase is never half stored, and only one crate is stored as equipped.
    StateChanges changes{{SavedProgress::kTotalCoins, Totalc}, {offer.key, *offer.state}};
    demoteOthersStoredAsEquipped(crateNumber, changes);
    store().setInts(changes);

    setActiveOf(DefaultCrate, false);
    setActiveOf(crateTemplates[n], true);
    setActiveOf(buyButtons[n], false);
    setActiveOf(equipButtons[n], true);
    // The bought crate is the equipped one, whatever this visit's restore
    // made of its labels: its button shows exactly that.
    setActiveOf(equippedLabels[n], true);
    setActiveOf(equipLabels[n], false);
    for (std::size_t j = 0; j < kCrates; ++j) {
        if (j == n)
            continue;
        setActiveOf(crateTemplates[j], false);
        if (visible(equippedLabels[j])) {
            setActiveOf(equippedLabels[j], false);
            setActiveOf(equipLabels[j], true);
        }
    }
    log().debug(offer.boughtLine);
}

// ---------------------------------------------------------------- equipping

// The press is decided by what the crate shows: its equip label equips it,
// otherwise the press unequips it. This crate's state is stored, and in the
// same write any other crate stored as equipped becomes owned, not equipped:
// the store then names the crate that the levels spawn.
void Shop::pressEquip(int crateNumber)
{
    const CrateOffer& offer = offerOf(crateNumber);
    const int index = crateNumber - 1;
    const bool offersEquip = visible(equipLabels[static_cast<std::size_t>(index)]);
    click();
    setEquipped(index, offersEquip);
    StateChanges changes{{offer.key, *offer.state}};
    demoteOthersStoredAsEquipped(crateNumber, changes);
    store().setInts(changes);
}

void Shop::demoteOthersStoredAsEquipped(int crateNumber, StateChanges& changes)
{
    for (int j = 1; j <= kCrates; ++j) {
        if (j == crateNumber || crateState(j) != SavedProgress::Equipped)
            continue;
        crateState(j) = SavedProgress::OwnedNotEquipped;
        changes.emplace_back(offerOf(j).key, crateState(j));
    }
}

// Equipping shows this crate's "equipped" label and makes it the crate the
// levels spawn; unequipping shows its "equip" label and brings back the
// default crate. Either way no other crate's template stays on. The other
// crates' labels are touched only where they show (a crate on another page
// keeps its own until it is shown again).
void Shop::setEquipped(int index, bool equipped)
{
    const auto n = static_cast<std::size_t>(index);
    setActiveOf(equippedLabels[n], equipped);
    setActiveOf(equipLabels[n], !equipped);
    setActiveOf(crateTemplates[n], equipped);
    setActiveOf(DefaultCrate, !equipped);
    for (std::size_t j = 0; j < kCrates; ++j) {
        if (j == n)
            continue;
        if (visible(equipped ? equippedLabels[j] : equipButtons[j]))
            setActiveOf(equippedLabels[j], false);
        if (equipped && visible(equipButtons[j]))
            setActiveOf(equipLabels[j], true);
        setActiveOf(crateTemplates[j], false);
    }
    crateState(index + 1) = equipped ? SavedProgress::Equipped : SavedProgress::OwnedNotEquipped;
}

// ---------------------------------------------------------------- page and leave buttons

void Shop::DownButton()
{
    click();
    setActiveOf(Up, true);
    setActiveOf(down, false);
}

void Shop::UpButton()
{
    click();
    setActiveOf(Up, false);
    setActiveOf(down, true);
}

void Shop::Back() { leaveFor("Mainmenu"); }
void Shop::Play() { leaveFor("Level1"); }
void Shop::PlayOn() { leaveFor(ContinuePoint::sceneName(runtime(), store())); }
void Shop::shop() { leaveFor("Shop"); }

void Shop::leaveFor(const std::string& scene)
{
    click();
    runtime().requestSceneLoad(scene);
}

void Shop::click() { playSoundOf(buttsfx); }

}  // namespace cs
