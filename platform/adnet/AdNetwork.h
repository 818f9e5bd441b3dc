#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adnet/AdConfig.h"
#include "platform/adnet/AdContentInterface.h"
#include "platform/adnet/AdListenerInterface.h"
#include "platform/adnet/AdListenerList.h"
#include "platform/adnet/AdShowAdContent.h"
#include "platform/core/Handle.h"

namespace cs {

class Input;
class Runtime;

// Who watches the videos: a script that does what the outcome says
// (headless runs and tests), or the player, who may tap Skip (the window).
enum class AdViewer { Scripted, Player };

// Our own local ad network: the placements of a config file, each ready a set
// time after the network is started, videos as a full-screen overlay with a
// countdown and a Skip control, banners as a strip at the bottom of the screen.
// It reaches no service outside the game.
//
// Time is the runtime's game time, so headless runs are deterministic.
// Notifications are queued and delivered by the frame service, on the game
// thread between frames, to live listeners only. Ads shown through their
// content are reported to the callbacks given to show(), not to the listeners.
//
// How a show ends:
//   failed   — at once (an error, then the finish), whichever the viewer;
//   skipped  — a scripted viewer skips at once; the player skips by tapping Skip
//              or pressing Back;
//   finished — after the video's length, unless Skip was tapped.
// A banner stays until the scene it was shown in is left.
class AdNetwork : public Lived, public AdContentInterface, public AdListenerInterface {
public:
    // Attaches itself to the runtime as its ad client, a frame service and an
    // input filter; one per runtime, and it must not outlive the runtime.
    AdNetwork(Runtime& runtime, AdConfig config);
    // Ads off: nothing is ever ready and every show fails.
    explicit AdNetwork(Runtime& runtime);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The ad client the ad behaviours of this runtime talk to; null when the
    // app made none. The network keeps the list, not the runtime: the runtime
    // stands on a floor below the ads and knows nothing of them.
    static AdNetwork* of(const Runtime& runtime);

    // ---- both faces of the client
    void initialise(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placementId) const override;

    // ---- placement-content face
    std::shared_ptr<PlacementContent> getPlacementContent(const std::string& placementId) override;
    // What show-ad content's show() calls.
    void showContent(const std::string& placementId, std::optional<ShowAdCallbacks> callbacks);

    // ---- listener face
    void addListener(AdListener& listener) override;
    void show(const std::string& placementId) override;

    // ---- settings
    // The configured game identifier; "" when ads are off.
    const std::string& gameId() const { return config_.gameId; }
    bool adsOn() const { return on_; }
    bool started() const { return started_; }
    // Every show ends this way instead of its placement's outcome (--ad-outcome).
    void setOutcome(ShowResult outcome) { outcomeOverride_ = outcome; }
    void setViewer(AdViewer viewer) { viewer_ = viewer; }

    // ---- what the overlays draw
    bool videoShowing() const { return video_.has_value(); }
    const std::string& videoPlacement() const;
    bool videoIsRewarded() const { return video_ && video_->kind == AdKind::Rewarded; }
    // Whole seconds left of the video, rounded up.
    int secondsLeft() const;
    bool bannerShowing() const;
    bool testMode() const { return testMode_; }
    // The game the ads are shown over (the overlay dims the banner with its panels).
    const Runtime& runtime() const { return runtime_; }

    // ---- runtime side
    // The frame service: readiness, the end of a video, delivery.
    void tick();
    // The input filter: while a video is up it takes every tap (Skip is its
    // only control) and every key (Back skips); a tap on the banner goes no
    // further either.
    void takeInput(Input& input);

private:
    struct Placement {
        AdPlacementConfig config;
        double readyAt = 0.0;
        bool ready = false;
    };
    // Where the notifications of one show go.
    struct Audience {
        bool listeners = false;
        std::optional<ShowAdCallbacks> callbacks;
    };
    struct Video {
        std::string placementId;
        AdKind kind = AdKind::Video;
        double endsAt = 0.0;
        Audience audience;
    };
    struct Banner {
        std::string placementId;
        std::string scene;
    };

    double now() const;
    const Placement* placement(const std::string& id) const;
    void startShow(const std::string& placementId, Audience audience);
    // Why this placement cannot be shown now, or "".
    std::string refusal(const std::string& placementId) const;
    void fail(const std::string& placementId, const Audience& audience, const std::string& why);
    void announceReadiness();
    void endVideoIfDone();
    void endVideo(ShowResult result);
    void reportStarted(const Audience& audience, const std::string& placementId);
    void reportFinished(const Audience& audience, const std::string& placementId, ShowResult result);
    void toListeners(std::function<void(AdListener&)> notify);
    void deliver();

    Runtime& runtime_;
    AdConfig config_;
    bool on_ = false;
    bool started_ = false;
    bool testMode_ = false;
    std::vector<Placement> placements_;
    AdListenerList listeners_;
    std::vector<std::function<void()>> outbox_;
    std::optional<Video> video_;
    std::optional<Banner> banner_;
    std::optional<ShowResult> outcomeOverride_;
    AdViewer viewer_ = AdViewer::Scripted;
    bool skipPressed_ = false;
};

}  // namespace cs
