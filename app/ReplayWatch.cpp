#include "app/ReplayWatch.h"

#include <algorithm>
#include <cassert>

#include "app/ReplayCode.h"
#include "level/DailyTower.h"
#include "progress/FallReplay.h"

namespace cs {

ReplayWatch::ReplayWatch(Runtime& runtime, long& frame, RecordFrame recordFrame, ReportAt reportAt)
    : runtime_(runtime), frame_(frame), recordFrame_(std::move(recordFrame)), reportAt_(std::move(reportAt))
{
}

ReplayWatch::~ReplayWatch() = default;

void ReplayWatch::watchGiven(const Replay& code, std::string recordedReport)
{
    code_ = &code;
    recordedReport_ = std::move(recordedReport);
}

void ReplayWatch::begin()
{
    end_ = End::NotYet;
    forgetWhereItGot();
    // A code that opens at a fall plays its run unseen and unheard first.
    catchingUp_ = code_->opensAt >= 0;
    if (catchingUp_) {
        catchUpBegan_ = std::chrono::steady_clock::now();
        soundWasOn_ = runtime_.soundOn();
        runtime_.setSoundOn(false);
    }
}

std::string ReplayWatch::ask(const std::string& text)
{
    assert(!pending_ && "the game refuses a second code while one waits");
    auto run = std::make_unique<Replay>();
    std::string report;
    if (std::string err = ReplayCode::read(ReplayCode::codeIn(text), *run, report); !err.empty())
        return err;
    if (!runtime_.knowsScene(run->scene))
        return "the code's scene \"" + run->scene + "\" is not in this game";
    pending_ = std::move(run);
    pendingReport_ = std::move(report);
    return "";
}

void ReplayWatch::beginFromMenu(const Replay& code, long offset)
{
    code_ = &code;
    recordedReport_ = std::move(pendingReport_);
    // The run plays on the progress it started from, in memory: whatever it
    // earns or stores never reaches the player's save.
    auto watched = std::make_unique<SettingsStore>("", &runtime_.log());
    if (!code.saved.empty())
        watched->setInts(code.saved);
    playerStore_ = runtime_.setStore(std::move(watched));
    playerDay_ = DailyTower::day;
    if (!code.date.empty())
        DailyTower::day = code.date;
    offset_ = offset;
    begin();
    runtime_.log().debug("watch: " + code.scene + ", " + std::to_string(code.frames) + " frames");
}

void ReplayWatch::endFromMenu()
{
    runtime_.setStore(std::move(playerStore_));
    DailyTower::day = playerDay_;
    code_ = nullptr;
    recordedReport_.clear();
    offset_ = -1;
    if (catchingUp_)
        stopCatchingUp();
    forgetWhereItGot();
}

ReplayWatch::Step ReplayWatch::frame(const InputSnapshot& window)
{
    const bool heldLongEnough = endedAt_ >= 0 && frame_ - endedAt_ > kEndShownFor;
    if (fromMenu() && (window.back || heldLongEnough)) {
        runtime_.log().debug(std::string("watch: ") + (window.back ? "stopped by the player" : "played to its end") +
                             " at frame " + std::to_string(frame_ - offset_) + " of " +
                             std::to_string(code_->frames));
        return Step::Left;
    }
    const int steps = window.held || window.pressed ? kFastForward : 1;
    bool leftTheFall = false;
    if (fallShown_.get() != nullptr)
        leftTheFall = showFall(window, steps);
    else
        playFrames(steps);
    // Back on the fall's panel leaves as the end of the watch does: the
    // menu and the player's own save come back.
    if (leftTheFall && fromMenu()) {
        runtime_.log().debug("watch: the player left the saved fall at frame " + std::to_string(frame_));
        return Step::Left;
    }
    // --watch in a window closes at the code's end, or once its fall has been shown or left.
    const bool last =
        !fromMenu() && !endReport_.empty() && (fallShown_.get() == nullptr || heldLongEnough || leftTheFall);
    return last ? Step::Closes : Step::Goes;
}

// The code's frames: one to each picture (more while fast-forwarding), or
// as many as fit in a moment while catching up to the fall it opens at,
// none of them drawn.
void ReplayWatch::playFrames(int steps)
{
    const long start = codeStart();
    const bool catchingUp = catchingUp_;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; endReport_.empty(); ++i) {
        if (catchingUp ? std::chrono::steady_clock::now() - began > kCatchUpSlice : i >= steps)
            break;
        if (i > 0)
            ++frame_;
        const long at = frame_ - start;
        const float seconds = code_->secondsAt(at);
        const InputSnapshot in = code_->inputAt(at);
        recordFrame_(in, seconds);
        runtime_.frame(seconds, in);
        if (at == code_->frames)
            reachEnd();
    }
}

// The end of the code: whether it ended as where it was recorded, and for
// a code saved at a fall, that fall's look back from where the code opens.
void ReplayWatch::reachEnd()
{
    endReport_ = reportAt_(code_->frames);
    end_ = endReport_ == recordedReport_ ? End::AsRecorded : End::Otherwise;
    if (end_ == End::Otherwise && fromMenu())
        runtime_.log().warning("watch: this run ended differently here from where it was recorded\n  recorded: " +
                               recordedReport_ + "\n  here:     " + endReport_);
    if (catchingUp_) {
        stopCatchingUp();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 catchUpBegan_);
        runtime_.log().debug("watch: caught up " + std::to_string(code_->frames) + " frames in " +
                             std::to_string(took.count()) + " ms");
    }
    FallReplay* fall = nullptr;
    if (code_->opensAt >= 0)
        runtime_.forEachLive([&fall](GameObject& o) {
            if (fall == nullptr)
                fall = o.get<FallReplay>();
        });
    if (fall != nullptr && fall->playFrom(code_->opensAt))
        fallShown_ = Handle<GameObject>(fall->owner());
    else
        endedAt_ = frame_;
}

// After the code's end: the fall's look back plays on the run as it ended.
// The window's taps and button keys reach its panel, so its Back works; a
// held tap plays it faster. True once the player has left it.
bool ReplayWatch::showFall(const InputSnapshot& window, int steps)
{
    // The pointer and the keys that walk and press buttons; closing, Escape,
    // pausing and a lost window are the watch's own (frame()).
    InputSnapshot toPanel = window;
    toPanel.quit = toPanel.back = toPanel.pauseKey = toPanel.focusLost = toPanel.padUnplugged = false;
    // Played through, its last picture holds for the same time, fast-forwarded or not.
    const int frames = endedAt_ < 0 ? steps : 1;
    for (int i = 0; i < frames; ++i) {
        if (i > 0)
            ++frame_;
        runtime_.frame(Replay::kUsualFrameSeconds, i == 0 ? toPanel : InputSnapshot{});
        const GameObject* shown = fallShown_.get();
        const FallReplay* fall = shown != nullptr ? shown->get<FallReplay>() : nullptr;
        if (fall == nullptr || fall->shownFrame() < 0)
            return true;
        if (endedAt_ < 0 && fall->playedThrough())
            endedAt_ = frame_;
    }
    return false;
}

// Caught up, or left while catching up: the sound comes back as it was.
void ReplayWatch::stopCatchingUp()
{
    catchingUp_ = false;
    runtime_.setSoundOn(soundWasOn_);
}

void ReplayWatch::forgetWhereItGot()
{
    endedAt_ = -1;
    endReport_.clear();
    fallShown_ = {};
}

WatchBanner::Source ReplayWatch::strip() const
{
    return [this] { return stripNow(); };
}

WatchBanner::Strip ReplayWatch::stripNow() const
{
    // A code watched (from --watch or pasted), not a --replay file.
    if (code_ == nullptr)
        return {};
    // The last picture is held a while after the code ends: the clock stops
    // at the code's length rather than running past it.
    const long at = std::min(frame_ - codeStart(), code_->frames);
    if (catchingUp_)
        return {"Catching up to the fall\u2026  " + std::to_string(100 * at / std::max(1L, code_->frames)) + "%", true};
    if (fallShown_.get() != nullptr)
        return {"The saved fall   hold to fast-forward", false};
    return {"Replay  " + WatchBanner::clock(at) + " / " + WatchBanner::clock(code_->frames) + "   hold to fast-forward",
            false};
}

}  // namespace cs
