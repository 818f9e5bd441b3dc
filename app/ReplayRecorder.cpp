/*
 * Turns a run into replay text as it is played: open() writes the header, frame() adds what a
 * frame needs, and finish() writes the end line. Replay builds the text, and write() leaves a
 * failure in the stream's state for ok() to report.
 */
#include "app/ReplayRecorder.h"

#include "app/Replay.h"

namespace cs {

std::unique_ptr<ReplayRecorder> ReplayRecorder::open(const std::string& path, const std::string& scene,
                                                     unsigned long long seed, const std::string& date,
                                                     bool playerWatchesAds,
                                                     const std::string& adOutcome,
                                                     const std::vector<std::pair<std::string, int>>& saved,
                                                     std::string& error)
{
    // An earlier file at this path is emptied here, even if the header then fails to write.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write '" + path + "'";
        return nullptr;
    }
    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(path, std::move(file)));
    recorder->write(Replay::headerLines(scene, seed, date, playerWatchesAds, adOutcome, saved));
    // A file can open and still refuse data, as on a full disk; the flush in write() brings that
    // out here.
    if (!recorder->ok()) {
        error = "cannot write '" + path + "'";
        return nullptr;
    }
    return recorder;
}

void ReplayRecorder::frame(long frame, const InputSnapshot& in, float seconds)
{
    std::string lines = Replay::secondsLine(frame, seconds);
    if (Replay::worthRecording(in))
        lines += Replay::inputLine(frame, in);
    // A frame that yields no text costs no flush.
    if (!lines.empty())
        write(lines);
}

void ReplayRecorder::finish(long frames) { write(Replay::endLine(frames)); }

void ReplayRecorder::write(const std::string& lines)
{
    // Once the stream has failed, later writes do nothing and ok() stays false, as nothing here
    // clears its state.
    file_ << lines;
    file_.flush();
}

}  // namespace cs
