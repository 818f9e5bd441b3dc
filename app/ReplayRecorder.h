#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Input.h"

namespace cs {

// Writes a run to a replay file (the format is in Replay.h) while it runs:
// each line is flushed as it is written, so a run that crashes or is killed
// still leaves its seed and input behind for a bug report.
class ReplayRecorder {
public:
    // Opens the file and writes what the run starts from; null and the reason
    // when the file cannot be written.
    static std::unique_ptr<ReplayRecorder> open(const std::string& path, const std::string& scene,
                                                unsigned long long seed, const std::string& date,
                                                bool playerWatchesAds,
                                                const std::string& adOutcome,
                                                const std::vector<std::pair<std::string, int>>& saved,
                                                std::string& error);

    // One frame as it ran: its input (after the bot's tap) and its length.
    void frame(long frame, const InputSnapshot& in, float seconds);
    // The run is over after `frames` frames.
    void finish(long frames);
    // False once a write has failed.
    bool ok() const { return static_cast<bool>(file_); }
    const std::string& path() const { return path_; }

private:
    ReplayRecorder(std::string path, std::ofstream file) : path_(std::move(path)), file_(std::move(file)) {}
    void write(const std::string& lines);

    std::string path_;
    std::ofstream file_;
};

}  // namespace cs
