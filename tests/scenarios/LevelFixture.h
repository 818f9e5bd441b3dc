/*
 * Builds a playable level in memory, so tests can run the real manager, crates and physics without
 * scene files. SetUp fills the runtime's templates, then a test calls loadLevel, which wires the
 * manager to scene objects and those templates and hands the tree to the runtime. From then on
 * frames and tap advance the game, while boxes, sound and label read what came of it. The manager
 * pointer is null until loadLevel has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/GameClasses.h"
#include "camera/CameraFollow.h"
#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "platform/core/Runtime.h"
#include "stacking/BoxScript.h"
#include "stacking/BoxSpawner.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {

// A small level built in code: a manager with every reference set, a camera
// with its follower, a ground tagged "Platform" and the thirteen crate
// templates (only the default one active), as the shipped levels have them.
class LevelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        // Run-wide values outlive a single runtime, so they are reset here and again in TearDown,
        // and no test inherits or leaves behind another's state.
        resetGameRunWideValues();
        rt.log().setEcho(false);
        makeTemplates();
    }

    void TearDown() override { resetGameRunWideValues(); }

    void makeTemplates()
    {
        // The crates themselves sit under CrateBoxes, while their spawners hang directly from the
        // template root. Pass n makes the pair Box n and Crate n, with 0 as the default crate.
        GameObject& boxes = rt.templates().addChild("CrateBoxes");
        for (int n = 0; n <= 12; ++n) {
            GameObject& box = boxes.addChild("Box" + std::to_string(n));
            box.setTag("Box");
            box.add<Body>();
            box.add<BoxCollider>();
            auto& script = box.add<BoxScript>();
            GameObject& fall = box.addChild("boxFall");
            auto& thud = fall.add<SoundSource>();
            thud.clip = "land.wav";
            thud.setEnabled(false);
            script.boxFall = Handle<GameObject>(&fall);

            GameObject& spawner = rt.templates().addChild("Crate" + std::to_string(n));
            spawner.setActive(n == 0);
            spawner.add<BoxSpawner>().box_Prefab = Handle<GameObject>(&box);
            crates[static_cast<std::size_t>(n)] = &spawner;
        }
    }

    // Makes a child whose sound stays quiet when the level loads, so a later play count comes from
    // game code.
    static SoundSource& soundOn(GameObject& parent, const std::string& name, const std::string& clip)
    {
        auto& s = parent.addChild(name).add<SoundSource>();
        s.clip = clip;
        s.playOnAwake = false;
        return s;
    }

    // Loads the level; the manager's creation hook runs here.
    void loadLevel(bool withGround = true)
    {
        auto root = std::make_unique<GameObject>("Scene");
        GameObject& camera = root->addChild("Camera");
        camera.add<Camera>().size = 7.0f;
        camera.add<CameraFollow>();
        GameObject& container = camera.addChild("Container");
        container.setLocalPosition({0.0f, 5.0f, 0.0f});
        // With the ground centred at y = -6 and one unit high, its top face is at -5.5, reaching
        // from x = -2 to 2. Passing false leaves crates nothing to land on.
        if (withGround) {
            GameObject& ground = root->addChild("Ground");
            ground.setTag("Platform");
            ground.setLocalPosition({0.0f, -6.0f, 0.0f});
            ground.add<BoxCollider>().size = {4.0f, 1.0f};
        }
        GameObject& sounds = root->addChild("Sounds");
        GameObject& music = sounds.addChild("Music");
        music.setActive(false);
        auto& loop = music.add<SoundSource>();
        loop.clip = "music.wav";
        loop.loop = true;
        soundOn(sounds, "Lost", "lost.wav");
        // Built without soundOn, so unlike Lost and Click this source keeps the default
        // playOnAwake.
        GameObject& won = sounds.addChild("Won");
        won.add<SoundSource>().clip = "won.wav";
        soundOn(sounds, "Click", "click.wav");
        GameObject& ui = root->addChild("Canvas");
        soundOn(ui, "CoinIcon", "coin.wav");
        ui.addChild("Coins").add<Text>();
        ui.addChild("Count").add<Text>();
        GameObject& over = ui.addChild("GameOver");
        over.addChild("Coins").add<Text>();
        GameObject& complete = ui.addChild("LevelComplete");
        complete.addChild("Coins").add<Text>();

        // All references are set before adoptScene, because the manager's creation hook runs there
        // and may already use them.
        auto& m = root->addChild("Manager").add<GameManager>();
        m.LevelName = "Next";
        m.ViewCam = Handle<Camera>(camera.get<Camera>());
        m.cameraScript = Handle<CameraFollow>(camera.get<CameraFollow>());
        m.CoinUi = Handle<GameObject>(ui.child("CoinIcon"));
        m.cointext = Handle<Text>(ui.child("Coins")->get<Text>());
        m.survv = Handle<Text>(ui.child("Count")->get<Text>());
        m.gameOverUI = Handle<GameObject>(&over);
        m.LevelCompleteUI = Handle<GameObject>(&complete);
        m.Coinstxt = Handle<Text>(over.child("Coins")->get<Text>());
        m.Coinslvl = Handle<Text>(complete.child("Coins")->get<Text>());
        m.GameSound = Handle<GameObject>(&music);
        m.LostSound = Handle<GameObject>(sounds.child("Lost"));
        m.WonSound = Handle<GameObject>(&won);
        m.ButtonSFX = Handle<GameObject>(sounds.child("Click"));
        m.Container = Handle<GameObject>(&container);
        m.DefaultCrateSpawner = Handle<GameObject>(crates[0]);
        // Shifted by one because crates[0] is the default: slot 0 gets Crate1 and slot 11 gets
        // Crate12.
        for (std::size_t i = 0; i < 12; ++i)
            m.BuyCrateSpawners[i] = Handle<GameObject>(crates[i + 1]);
        // Called while the tree is still ours, so additions are adopted with the rest. On a first
        // load an override still sees a null manager.
        addToScene(*root);
        rt.adoptScene("Level", std::move(root));
        // Moving root passes on ownership without moving the objects, so m stays valid for as long
        // as the runtime keeps this scene.
        manager = &m;
    }

    // What a test's level holds beyond the manager's own objects.
    virtual void addToScene(GameObject& /*root*/) {}

    // The same input is fed to every frame, so a tap passed with n = 3 counts as three taps.
    void frames(int n, const InputSnapshot& in = {})
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame, in);
    }
    // The test:: qualifier is needed, since this member hides the free function of the same name.
    void tap() { rt.frame(kFrame, test::tap()); }

    // Every live crate of the scene, oldest first.
    std::vector<GameObject*> boxes() const
    {
        std::vector<GameObject*> out;
        rt.forEachLive([&](GameObject& o) {
            if (o.tag() == "Box")
                out.push_back(&o);
        });
        return out;
    }

    // Both lookups dereference unchecked: the path must exist and carry the component, as
    // "Canvas/GameOver/Coins" does for label.
    SoundSource& sound(const std::string& path) { return *rt.find(path)->get<SoundSource>(); }
    Text& label(const std::string& path) { return *rt.find(path)->get<Text>(); }

    Runtime rt;
    // Spawner templates by crate number, not the boxes they spawn; the runtime's template tree
    // owns them.
    std::array<GameObject*, 13> crates{};
    GameManager* manager = nullptr;
};

}  // namespace cs::test
