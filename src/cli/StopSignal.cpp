#include "cli/StopSignal.h"

#include <csignal>

namespace tavrion {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// A second Ctrl-C ends the program at once, as it would without this handler.
extern "C" void OnStopSignal(int number) {
    stopRequested = 1;
    std::signal(number, SIG_DFL);
}

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() {
    return stopRequested != 0;
}

} // namespace tavrion
