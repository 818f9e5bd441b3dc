#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Input.h"

namespace cs {

// A recorded run: everything a headless run needs to play it again frame for
// frame. The file is plain text, one item a line, so it can be read and
// attached to a bug report:
//
//   cratestack-replay 1
//   scene Level3
//   seed 1
//   date 2026-12-25             (the day, for a daily tower; left out otherwise)
//   ads scripted -              (who watches the videos; the --ad-outcome or -)
//   saved TotalCoins 120        (the saved progress the run started from)
//   input 62 pressed released   (a frame's input: pressed released held quit,
//   input 300 pressed released at 270 412.5    and the pointer on the canvas)
//   seconds 17 0.0169           (a frame whose length was not 1/60 s)
//   end 1050                    (the number of frames the run lasted)
//
// Lines starting with # are comments. Numbers are written so that reading
// them back gives the very same float.
struct Replay {
    static constexpr int kVersion = 1;
    static constexpr float kUsualFrameSeconds = 1.0f / 60.0f;  // a frame with no 'seconds' line
    // The largest file read() takes.
    static constexpr size_t kMostBytes = 16 * 1024 * 1024;

    std::string scene;
    unsigned long long seed = 1;
    std::string date;               // YYYY-MM-DD of a daily tower's day, or ""
    bool playerWatchesAds = false;  // false: a script does what the outcome says
    std::string adOutcome;          // "", "finished", "skipped" or "failed"
    std::vector<std::pair<std::string, int>> saved;
    std::map<long, InputSnapshot> inputs;  // frames with no input are left out
    std::map<long, float> frameSeconds;    // frames that did not last the usual 1/60 s
    long frames = 0;
    // A code saved at a fall opens there: the frame of the run its look back
    // starts at (as the fall's replay counts them), -1 for a whole run. Replay
    // codes carry it; the replay file does not.
    long opensAt = -1;

    // Whether a frame's input is worth a line (anything but an idle pointer).
    static bool worthRecording(const InputSnapshot& in);
    // The lines of the file, one at a time, as the recorder writes them.
    static std::string headerLines(const std::string& scene, unsigned long long seed, const std::string& date,
                                   bool playerWatchesAds,
                                   const std::string& adOutcome,
                                   const std::vector<std::pair<std::string, int>>& saved);
    static std::string inputLine(long frame, const InputSnapshot& in);
    static std::string secondsLine(long frame, float seconds);
    static std::string endLine(long frames);

    // Reads a replay file: "" and `out` filled, or what is wrong and where
    // ("FILE:LINE: ..."); `out` is then left as it was.
    static std::string read(const std::string& path, Replay& out);
    // The same from text already in memory; `name` goes into the messages.
    static std::string parse(const std::string& text, const std::string& name, Replay& out);

    // The input of one frame, empty when none was recorded.
    InputSnapshot inputAt(long frame) const;
    // How long a frame lasted: 1/60 s unless recorded otherwise.
    float secondsAt(long frame) const;
};

}  // namespace cs
