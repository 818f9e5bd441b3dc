#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

class GameManager;
class RampStage;

// Makes a level harder as its tower grows, in steps read from level data:
// the RampStage components on this object's children. A new step (faster
// swing, stronger wind) and each new gust begin between two crates, when the
// last has landed and before the next appears, never while a crate falls;
// each step with words says them once on the notice. A gust blows the next
// crate's whole swing aside: the manager's limits and the spawn point move
// together, so the swing stays even and still passes over the tower. Gusts,
// one per crate, come from the run's seeded generator, so a replay and the
// bot meet the same wind. The wind shows on a streamer and on the wind's
// clouds, which drift with it.
class SwingRamp : public Described<SwingRamp, Behaviour> {
public:
    Handle<GameObject> Banner;     // shown for a moment when a step says something
    Handle<Text> BannerText;       // on it: "Faster!"
    float bannerFor = 1.5f;        // seconds
    Handle<GameObject> SpawnPoint; // where crates appear (the spawners' parent); blown with the swing
    Handle<GameObject> WindPole;   // shown while the wind blows
    Handle<GameObject> Streamer;   // on it: an image stretched downwind from the pole
    Handle<GameObject> WindClouds; // its children's sprites drift with the wind, wrapping round
    float cloudSpan = 9.0f;        // clouds wrap within this distance of the camera's x
    float cloudPerWind = 1.5f;     // cloud speed per unit of wind

    void start() override;
    void update() override;
    std::string validate() const override;

    // The step in force with this many counted crates (null before any).
    const RampStage* stageFor(int counted) const;
    const RampStage* stage() const { return current_; }
    float wind() const { return wind_; }
    // Gusts drawn so far, oldest first (for tests and the bench).
    const std::vector<float>& gusts() const { return gusts_; }
    // What the banner says now ("" while it is hidden).
    std::string saying() const;

    static void describe(Describe<SwingRamp>& d);

private:
    std::vector<const RampStage*> stages() const;
    void nextCrate(int counted);
    void showWind();
    void blow(GameManager& manager);
    void say(const std::string& words);
    void showBanner();

    const RampStage* current_ = nullptr;
    int seenCount_ = -1;
    float wind_ = 0.0f;
    float calmMin_ = 0.0f;  // the manager's limits and the spawn point's x with no wind
    float calmMax_ = 0.0f;
    float calmSpawnX_ = 0.0f;
    float bannerLeft_ = 0.0f;
    std::vector<float> gusts_;
};

}  // namespace cs
