#pragma once

#include <csignal>

namespace cs {

// A headless run asked to stop by TERM, INT or HUP ends as a closed window
// does: the frame under way finishes, the report and the replay's end are
// written, and the exit status says which signal it was (128 + its number).
// A window needs none of this: SDL turns TERM and INT into a quit event.
// While an object lives, those signals only note that they came; the handlers
// before it come back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, 0 while none has.
    static int received() { return received_; }

private:
    static void note(int signal);
    static volatile std::sig_atomic_t received_;
    struct sigaction before_[3];
};

}  // namespace cs
