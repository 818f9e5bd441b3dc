#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/GameClasses.h"
#include "level/SavedProgress.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "shop/Shop.h"

namespace cs::test {

// The shop screen built in code, as the shipped scene has it: the thirteen
// run-wide crate templates (only the default one on), a click sound, the two
// page buttons, the balance label and per crate a buy button and a hidden
// equip button holding a hidden "Equip" and a shown "Equipped" label, each
// button bound to its handler. "Mainmenu", "Level1" and "Shop" can be loaded.
//
// Paths: Canvas/Crates/Crate<N>/Buy, .../Equip, .../Equip/Equip, .../Equip/Equipped.
class ShopFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kCrates = Shop::kCrates;

    void SetUp() override
    {
        resetGameRunWideValues();
        rt.log().setEcho(false);
        makeTemplates();
        rt.setSceneSource(
            [this](const std::string& name, LoadedScene& out) {
                out.objects = name == "Shop" ? buildShop() : std::make_unique<GameObject>("Scene");
                return std::string();
            },
            {"Mainmenu", "Level1", "Shop"});
    }

    void TearDown() override { resetGameRunWideValues(); }

    void makeTemplates()
    {
        for (int n = 0; n <= kCrates; ++n) {
            const std::string name = n == 0 ? "DefaultCrate" : "BuyCrate" + std::string(n < 10 ? "0" : "") +
                                                                    std::to_string(n);
            GameObject& crate = rt.templates().addChild(name);
            crate.setActive(n == 0);
            crates[static_cast<std::size_t>(n)] = &crate;
        }
    }

    static Button& buttonOn(GameObject& o, GameObject& shopObject, const std::string& operation)
    {
        auto& b = o.add<Button>();
        b.onClick.push_back({Handle<GameObject>(&shopObject), "Shop", operation, ""});
        return b;
    }

    static std::string equipOperation(int n) { return std::string("EquipCrate") + (n < 10 ? "0" : "") + std::to_string(n); }

    std::unique_ptr<GameObject> buildShop()
    {
        auto root = std::make_unique<GameObject>("Scene");
        GameObject& shopObject = root->addChild("Shop");
        auto& s = shopObject.add<Shop>();

        GameObject& click = root->addChild("Click");
        auto& sound = click.add<SoundSource>();
        sound.clip = "click.wav";
        sound.playOnAwake = false;

        GameObject& canvas = root->addChild("Canvas");
        GameObject& coins = canvas.addChild("Coins");
        coins.add<Text>().text = "label as level data leaves it";
        GameObject& up = canvas.addChild("Up");
        up.setActive(false);
        buttonOn(up, shopObject, "UpButton");
        GameObject& downButton = canvas.addChild("Down");
        buttonOn(downButton, shopObject, "DownButton");

        GameObject& list = canvas.addChild("Crates");
        for (int n = 1; n <= kCrates; ++n) {
            const auto i = static_cast<std::size_t>(n - 1);
            GameObject& crate = list.addChild("Crate" + std::to_string(n));
            GameObject& buy = crate.addChild("Buy");
            buttonOn(buy, shopObject, "Crate" + std::to_string(n));
            GameObject& equip = crate.addChild("Equip");
            equip.setActive(false);
            buttonOn(equip, shopObject, equipOperation(n));
            GameObject& equipLabel = equip.addChild("Equip");
            equipLabel.setActive(false);
            equipLabel.add<Text>().text = "Equip";
            equip.addChild("Equipped").add<Text>().text = "Equipped";

            s.crateTemplates[i] = Handle<GameObject>(crates[i + 1]);
            s.buyButtons[i] = Handle<GameObject>(&buy);
            s.equipButtons[i] = Handle<GameObject>(&equip);
            s.equipLabels[i] = Handle<GameObject>(&equipLabel);
            s.equippedLabels[i] = Handle<GameObject>(equip.child("Equipped"));
        }
        s.DefaultCrate = Handle<GameObject>(crates[0]);
        s.buttsfx = Handle<GameObject>(&click);
        s.Up = Handle<GameObject>(&up);
        s.down = Handle<GameObject>(&downButton);
        s.TotalCoinstxt = Handle<Text>(coins.get<Text>());
        return root;
    }

    // Loads the shop and runs its first frame (the restore).
    void openShop()
    {
        ASSERT_EQ(rt.loadSceneNow("Shop"), "");
        frames(1);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame, {});
    }

    // Clicks a button the way a tap does; false when it is gone or cannot be clicked.
    bool press(const std::string& path)
    {
        GameObject* o = rt.find(path);
        Button* b = o ? o->get<Button>() : nullptr;
        return b != nullptr && rt.clickButton(*b);
    }
    bool buy(int n) { return press(cratePath(n) + "/Buy"); }
    bool pressEquip(int n) { return press(cratePath(n) + "/Equip"); }

    static std::string cratePath(int n) { return "Canvas/Crates/Crate" + std::to_string(n); }
    GameObject* buyButton(int n) const { return rt.find(cratePath(n) + "/Buy"); }
    GameObject& equipButton(int n) const { return *rt.find(cratePath(n) + "/Equip"); }
    GameObject& equipLabel(int n) const { return *rt.find(cratePath(n) + "/Equip/Equip"); }
    GameObject& equippedLabel(int n) const { return *rt.find(cratePath(n) + "/Equip/Equipped"); }

    // The one switched-on crate template (0 = default, N = crate N), or -1 unless exactly one is on.
    int activeCrate() const
    {
        int found = -1;
        for (int n = 0; n <= kCrates; ++n) {
            if (!crates[static_cast<std::size_t>(n)]->activeSelf())
                continue;
            if (found != -1)
                return -1;
            found = n;
        }
        return found;
    }

    int stored(const std::string& key) { return rt.store().getInt(key); }
    int storedState(int n) { return stored(SavedProgress::crateKey(n)); }
    void storeState(int n, int state) { rt.store().setInt(SavedProgress::crateKey(n), state); }
    int clicks() const { return rt.find("Click")->get<SoundSource>()->playCount(); }
    std::string balanceLabel() const { return rt.find("Canvas/Coins")->get<Text>()->text; }

    Runtime rt;
    std::array<GameObject*, kCrates + 1> crates{};
};

}  // namespace cs::test
