#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/RewardedAdsButton.h"
#include "platform/adnet/AdNetwork.h"
#include "tests/ads/AdProbe.h"
#include "tests/scenarios/LevelFixture.h"

namespace cs::test {

// The level fixture with our test ad network attached to its runtime, and
// the ad objects that scenes carry, built in code.
class AdFixture : public LevelFixture {
protected:
    // Frames of 1/60 s until at least this much game time has passed.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0 - 1e-6))); }

    static std::unique_ptr<GameObject> withComponent(const std::string& name, std::unique_ptr<Component> c)
    {
        auto o = std::make_unique<GameObject>(name);
        o->addComponent(std::move(c));
        return o;
    }
    static std::unique_ptr<GameObject> controllerObject(const std::string& name = "Ads")
    {
        return withComponent(name, std::make_unique<AdController>());
    }
    static std::unique_ptr<GameObject> managerObject(const std::string& name = "AdManager")
    {
        return withComponent(name, std::make_unique<AdManager>());
    }
    // A 260x80 button with a RewardedAdsButton, centred on the canvas point.
    static std::unique_ptr<GameObject> rewardedButton(const std::string& name = "Rewarded", Vec2 at = {270, 820},
                                                      const std::string& placement = "rewardedVideo")
    {
        auto o = std::make_unique<GameObject>(name);
        o->setLocalPosition({at.x, at.y, 0.0f});
        o->add<Button>().size = {260.0f, 80.0f};
        o->add<RewardedAdsButton>().myPlacementId = placement;
        return o;
    }

    // Makes a scene of these objects the active one; their creation hooks run here.
    template <class... Objects>
    void adopt(const std::string& sceneName, Objects... objects)
    {
        auto root = std::make_unique<GameObject>("Scene");
        (root->addChild(std::move(objects)), ...);
        rt.adoptScene(sceneName, std::move(root));
    }

    // Adds an object to the live scene (or under a live parent) during play.
    GameObject& addLive(std::unique_ptr<GameObject> object, GameObject* parent = nullptr)
    {
        return *rt.instantiate(*object, parent);
    }

    Button& button(const std::string& path) { return *rt.find(path)->get<Button>(); }
    void tapOn(const std::string& path)
    {
        const Vec3 c = rt.find(path)->position();
        rt.frame(kFrame, tapAt({c.x, c.y}));
    }

    AdNetwork ads{rt, testAdConfig()};
};

}  // namespace cs::test
