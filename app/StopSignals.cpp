/*
 * Swaps the handlers of three signals for one that only records a signal, and puts the former
 * handlers back on destruction; received() is polled for the record.
 */
#include "app/StopSignals.h"

namespace cs {

namespace {
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
}

volatile std::sig_atomic_t StopSignals::received_ = 0;

StopSignals::StopSignals()
{
    received_ = 0;
    struct sigaction action {};
    action.sa_handler = &StopSignals::note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write under way finishes rather than failing with EINTR
    for (int i = 0; i < 3; ++i)
        sigaction(kStopSignals[i], &action, &before_[i]);
}

StopSignals::~StopSignals()
{
    for (int i = 0; i < 3; ++i)
        sigaction(kStopSignals[i], &before_[i], nullptr);
}

void StopSignals::note(int signal)
{
    // The first signal wins: TERM followed by INT stays TERM.
    if (received_ == 0)
        received_ = signal;
}

}  // namespace cs
