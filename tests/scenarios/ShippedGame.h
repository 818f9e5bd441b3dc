#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameClasses.h"
#include "level/GameManager.h"
#include "platform/core/Components.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {

// The real game, in-process and headless: shipped data, the real loader and
// the real frame loop, with a save database in a fresh folder of its own.
class ShippedGame {
public:
    // adOutcome: how every ad ends, as --ad-outcome says ("" = as data/ads.json says).
    // physics: other solver settings than the game's own, or null.
    explicit ShippedGame(const std::string& scene, const std::string& dataDir = "", const std::string& adOutcome = "",
                         const PhysicsSettings* physics = nullptr)
        : dataDir_(dataDir.empty() ? freshDataDir() : dataDir), game_(optionsFor(scene, dataDir_, adOutcome))
    {
        resetGameRunWideValues();
        std::string err = game_.setUp();
        EXPECT_EQ(err, "");
        game_.runtime().log().setEcho(false);
        if (physics != nullptr)
            game_.runtime().setPhysicsSettings(*physics);
        err = game_.runtime().loadSceneNow(scene);
        EXPECT_EQ(err, "");
    }
    ~ShippedGame() { resetGameRunWideValues(); }

    static std::string freshDataDir()
    {
        static int counter = 0;
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() /
                       ("cratestack-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir.string();
    }

    Runtime& rt() { return game_.runtime(); }
    const std::string& dataDir() const { return dataDir_; }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt().frame(kFrame, {});
    }
    void tap() { rt().frame(kFrame, test::tap()); }
    // After a crash the level holds its panel back while the camera takes a
    // last look at the tower: the frames until the panel is up.
    void waitForCrashPanel()
    {
        const GameManager* manager = GameManager::instan.get();
        frames(manager != nullptr ? static_cast<int>(manager->gameOverPanelAfter / kFrame) + 2 : 0);
    }
    // Presses and releases a button by its object path, as a player's tap on its centre.
    bool press(const std::string& path)
    {
        GameObject* o = rt().find(path);
        Button* button = o ? o->get<Button>() : nullptr;
        if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable)
            return false;
        rt().frame(kFrame, tapAt({o->position().x, o->position().y}));
        return true;
    }

    static constexpr float kFrame = 1.0f / 60.0f;

private:
    static Options optionsFor(const std::string& scene, const std::string& dataDir, const std::string& adOutcome)
    {
        Options o;
        o.adOutcome = adOutcome;
        o.scene = scene;
        o.dataDir = dataDir;
        o.headless = true;
        return o;
    }

    std::string dataDir_;
    Game game_;
};

}  // namespace cs::test
