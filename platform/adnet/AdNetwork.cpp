/*
 * Plays configured ad placements against the runtime's game clock and reports what happens to
 * them. A successful initialise sets a ready time for each placement; a show goes through
 * startShow, which refuses, fails, or puts up a banner or a video. Reports are not made on the
 * spot: they queue in outbox_ and go out at the end of tick. While a video is up, takeInput keeps
 * input from the game and can end the video early.
 */
#include "platform/adnet/AdNetwork.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/adnet/AdLayout.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"

namespace cs {

namespace {
// Game time is a sum of frame times; a deadline counts as reached within this.
constexpr double kTimeSlack = 1e-9;

// Every live network and its runtime (tests run several runtimes at once).
std::vector<std::pair<const Runtime*, AdNetwork*>>& attached()
{
    static std::vector<std::pair<const Runtime*, AdNetwork*>> networks;
    return networks;
}
}  // namespace

AdNetwork* AdNetwork::of(const Runtime& runtime)
{
    for (const auto& [r, network] : attached())
        if (r == &runtime)
            return network;
    return nullptr;
}

AdNetwork::AdNetwork(Runtime& runtime) : runtime_(runtime)
{
    assert(of(runtime) == nullptr && "one ad network per runtime");
    attached().emplace_back(&runtime, this);
    // The runtime may outlive us: the hooks test a handle first.
    runtime.addFrameService([self = Handle<AdNetwork>(this)] {
        if (AdNetwork* n = self.get())
            n->tick();
    });
    runtime.addInputFilter([self = Handle<AdNetwork>(this)](Input& input) {
        if (AdNetwork* n = self.get())
            n->takeInput(input);
    });
}

AdNetwork::AdNetwork(Runtime& runtime, AdConfig config) : AdNetwork(runtime)
{
    // Only this constructor turns the network on; one built from the runtime alone ignores
    // initialise and refuses each show with "ads are off".
    config_ = std::move(config);
    on_ = true;
    for (const AdPlacementConfig& p : config_.placements)
        placements_.push_back({p, 0.0, false});
}

AdNetwork::~AdNetwork()
{
    // Without this, of would hand out a dangling pointer, and a new network for the same runtime
    // would trip the assertion.
    std::erase(attached(), std::pair<const Runtime*, AdNetwork*>(&runtime_, this));
}

double AdNetwork::now() const { return runtime_.gameTime(); }

const AdNetwork::Placement* AdNetwork::placement(const std::string& id) const
{
    auto it = std::find_if(placements_.begin(), placements_.end(),
                           [&](const Placement& p) { return p.config.id == id; });
    return it == placements_.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- starting

void AdNetwork::initialise(const std::string& gameId, bool testMode)
{
    if (!on_)
        return;  // said once at start-up
    // Compared before started_, so a wrong identifier is reported even after a good start, which
    // it leaves running.
    if (gameId != config_.gameId) {
        const std::string why = "ad network: game identifier \"" + gameId + "\" is not this game's; not started";
        runtime_.log().warning(why);
        toListeners([why](AdListener& l) { l.OnAdError(why); });
        return;
    }
    if (started_)
        return;  // started again: the readiness timers run on
    started_ = true;
    testMode_ = testMode;
    for (Placement& p : placements_)
        p.readyAt = now() + p.config.readyAfter;
    runtime_.log().debug("ad network: started for game " + gameId + (testMode ? " in test mode" : ""));
}

bool AdNetwork::isReady(const std::string& placementId) const
{
    const Placement* p = placement(placementId);
    return p != nullptr && p->ready;
}

void AdNetwork::addListener(AdListener& listener) { listeners_.add(listener); }

std::shared_ptr<PlacementContent> AdNetwork::getPlacementContent(const std::string& placementId)
{
    if (!isReady(placementId))
        return nullptr;
    return std::make_shared<ShowAdPlacementContent>(placementId, *this);
}

// ---------------------------------------------------------------- showing

void AdNetwork::show(const std::string& placementId) { startShow(placementId, Audience{true, std::nullopt}); }

// Only the given callbacks hear about this show, not the listeners; with no callbacks its outcome
// is just logged.
void AdNetwork::showContent(const std::string& placementId, std::optional<ShowAdCallbacks> callbacks)
{
    startShow(placementId, Audience{false, std::move(callbacks)});
}

// Gives the first reason that applies, or an empty string when the show may go ahead. The null
// check has to come before p->ready. A banner is let through while a video plays; a second video
// is not.
std::string AdNetwork::refusal(const std::string& placementId) const
{
    const Placement* p = placement(placementId);
    if (!on_)
        return "ads are off";
    if (!started_)
        return "the ad network has not been started";
    if (p == nullptr)
        return "there is no placement '" + placementId + "'";
    if (!p->ready)
        return "placement '" + placementId + "' is not ready";
    if (video_ && p->config.kind != AdKind::Banner)
        return "placement '" + placementId + "' must wait: '" + video_->placementId + "' is playing";
    return "";
}

void AdNetwork::startShow(const std::string& placementId, Audience audience)
{
    if (std::string why = refusal(placementId); !why.empty())
        return fail(placementId, audience, why);
    const AdPlacementConfig& config = placement(placementId)->config;
    const ShowResult outcome = outcomeOverride_.value_or(config.outcome);
    if (outcome == ShowResult::Failed)
        return fail(placementId, audience, "placement '" + placementId + "' could not be played");
    if (config.kind == AdKind::Banner) {
        // Replaces any banner already up and ties it to the current scene. A banner that goes up
        // gets a started report but no finished one.
        banner_ = Banner{placementId, runtime_.activeSceneName()};
        return reportStarted(audience, placementId);
    }
    video_ = Video{placementId, config.kind, now() + config.seconds, audience};
    // A press that began earlier must not count as the first half of a Skip on this video.
    skipPressed_ = false;
    reportStarted(audience, placementId);
    // The scripted viewer skips at once, with the started report already queued ahead of the
    // finished one. With another viewer a Skipped outcome changes nothing here, and the video runs
    // until its end or a real Skip.
    if (viewer_ == AdViewer::Scripted && outcome == ShowResult::Skipped)
        endVideo(ShowResult::Skipped);
}

void AdNetwork::fail(const std::string& placementId, const Audience& audience, const std::string& why)
{
    runtime_.log().debug("ad network: " + why);
    if (audience.listeners)
        toListeners([why](AdListener& l) { l.OnAdError(why); });
    reportFinished(audience, placementId, ShowResult::Failed);
}

void AdNetwork::endVideo(ShowResult result)
{
    // Needs a video to be playing. It is moved out first, because the report still needs its
    // audience and id after video_ is cleared.
    Video ended = std::move(*video_);
    video_.reset();
    reportFinished(ended.audience, ended.placementId, result);
}

// ---------------------------------------------------------------- reporting

void AdNetwork::reportStarted(const Audience& audience, const std::string& placementId)
{
    runtime_.log().debug("ad network: showing '" + placementId + "'");
    if (audience.listeners)
        toListeners([placementId](AdListener& l) { l.OnAdStarted(placementId); });
    if (audience.callbacks && audience.callbacks->started)
        outbox_.push_back([started = audience.callbacks->started, placementId] { started(placementId); });
}

void AdNetwork::reportFinished(const Audience& audience, const std::string& placementId, ShowResult result)
{
    runtime_.log().debug("ad network: '" + placementId + "' ended " + showResultName(result));
    if (audience.listeners)
        toListeners([placementId, result](AdListener& l) { l.OnAdFinished(placementId, result); });
    if (audience.callbacks && audience.callbacks->finished)
        outbox_.push_back([finished = audience.callbacks->finished, placementId, result] {
            finished(placementId, result);
        });
}

void AdNetwork::toListeners(std::function<void(AdListener&)> notify)
{
    // The list is read at delivery, not now: a listener added between the two still hears this.
    outbox_.push_back([this, notify = std::move(notify)] { listeners_.notifyAll(notify); });
}

// ---------------------------------------------------------------- every frame

void AdNetwork::tick()
{
    // Delivery comes last in the tick, so a placement that becomes ready or a video that runs out
    // is reported in the same frame.
    announceReadiness();
    endVideoIfDone();
    if (banner_ && banner_->scene != runtime_.activeSceneName())
        banner_.reset();
    deliver();
}

void AdNetwork::announceReadiness()
{
    if (!started_)
        return;
    for (Placement& p : placements_) {
        // Ten frames of 0.1 s add up to 0.9999999999999999, so without the slack a deadline of 1.0
        // would be met a frame late. Once ready, a placement stays ready, so OnAdReady goes out
        // once for it.
        if (p.ready || now() + kTimeSlack < p.readyAt)
            continue;
        p.ready = true;
        runtime_.log().debug("ad network: '" + p.config.id + "' is ready");
        toListeners([id = p.config.id](AdListener& l) { l.OnAdReady(id); });
    }
}

void AdNetwork::endVideoIfDone()
{
    if (video_ && now() + kTimeSlack >= video_->endsAt)
        endVideo(ShowResult::Finished);
}

void AdNetwork::deliver()
{
    // Whatever a handler sets off is delivered at the next frame.
    std::vector<std::function<void()>> batch = std::move(outbox_);
    outbox_.clear();
    // Handlers may push into outbox_ meanwhile; walking a separate vector keeps this loop's
    // iterators valid.
    for (auto& delivery : batch)
        delivery();
}

void AdNetwork::takeInput(Input& input)
{
    if (video_) {
        // Back over a video is the player's Skip; no key reaches the screen
        // beneath, which would otherwise ask "Quit?", pause or press a button
        // behind the video.
        if (input.backPressed())
            endVideo(ShowResult::Skipped);
        input.swallowKeys();
        // Tested again, as Back may just have ended the video. A Skip by pointer needs both press
        // and release on the button, so sliding onto it or off it does nothing. The press is
        // handled first, so a tap within one frame counts.
        if (video_ && input.pointerPositionKnown()) {
            const bool onSkip = AdLayout::kSkip.contains(input.pointerPosition());
            if (input.pointerWentDown())
                skipPressed_ = onSkip;
            if (input.pointerWentUp()) {
                if (skipPressed_ && onSkip)
                    endVideo(ShowResult::Skipped);
                skipPressed_ = false;
            }
        }
        // Also reached when the video has just ended, so the tap that skipped it does not hit what
        // lies beneath.
        input.swallow();
        return;
    }
    const bool tapped = input.pointerWentDown() || input.pointerWentUp();
    if (bannerShowing() && tapped && input.pointerPositionKnown() &&
        AdLayout::kBanner.contains(input.pointerPosition()))
        input.swallow();
}

// ---------------------------------------------------------------- overlays

const std::string& AdNetwork::videoPlacement() const
{
    static const std::string none;
    return video_ ? video_->placementId : none;
}

int AdNetwork::secondsLeft() const
{
    if (!video_)
        return 0;
    // Rounds up, so 4.2 s left shows as 5. The slack keeps a remainder of 3.0000000005 at 3 rather
    // than 4.
    return std::max(0, static_cast<int>(std::ceil(video_->endsAt - now() - kTimeSlack)));
}

// The scene is compared here too, as it may have changed since the last tick cleared an old
// banner.
bool AdNetwork::bannerShowing() const { return banner_ && banner_->scene == runtime_.activeSceneName(); }

}  // namespace cs
