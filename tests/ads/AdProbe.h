#pragma once

#include <string>
#include <vector>

#include "platform/adnet/AdConfig.h"
#include "platform/adnet/AdListener.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"
#include "tests/scenarios/Taps.h"

namespace cs::test {

// A listener that writes each notification it hears as one line:
// "ready video", "error <message>", "started video", "finished video skipped";
// into `journal` too, if set, which outlives the probe.
class AdProbe : public Described<AdProbe, Behaviour>, public AdListener {
public:
    std::vector<std::string> heard;
    std::vector<std::string>* journal = nullptr;

    void OnAdReady(const std::string& placementId) override { note("ready " + placementId); }
    void OnAdError(const std::string& message) override { note("error " + message); }
    void OnAdStarted(const std::string& placementId) override { note("started " + placementId); }
    void OnAdFinished(const std::string& placementId, ShowResult showResult) override
    {
        note("finished " + placementId + " " + showResultName(showResult));
    }

    static void describe(Describe<AdProbe>& d) { d.name("AdProbe"); }

private:
    void note(const std::string& line)
    {
        heard.push_back(line);
        if (journal != nullptr)
            journal->push_back(line);
    }
};

// Counts the frames in which the game's hooks saw the pointer go down.
class TapProbe : public Described<TapProbe, Behaviour> {
public:
    int seenInStart = 0;
    int seenInUpdate = 0;

    void start() override { seenInStart += input().pointerWentDown() ? 1 : 0; }
    void update() override { seenInUpdate += input().pointerWentDown() ? 1 : 0; }

    static void describe(Describe<TapProbe>& d) { d.name("TapProbe"); }
};

// A small network of our own for tests: an identifier unlike the shipped one,
// the banner ready after 0.5 s, the video after 1 s (3 s long), the rewarded
// video after 2 s (4 s long).
inline AdConfig testAdConfig()
{
    AdConfig c;
    c.gameId = "1112223";
    c.placements = {
        {"video", AdKind::Video, 1.0, ShowResult::Finished, 3.0},
        {"quibo", AdKind::Banner, 0.5, ShowResult::Finished, 0.0},
        {"rewardedVideo", AdKind::Rewarded, 2.0, ShowResult::Finished, 4.0},
    };
    return c;
}

}  // namespace cs::test
