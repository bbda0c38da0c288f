/*
 * Records SIGINT or SIGTERM in one flag for the program to poll. The handler does nothing but
 * store the number, as little else is allowed inside one.
 */
#include "engine/platform/StopSignal.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int signal) {
    g_signal = signal;
}

}  // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read or sleep returns at once with EINTR
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::Received() {
    return g_signal != 0;
}

int StopSignal::Number() {
    return static_cast<int>(g_signal);
}

// SIGINT (2) gives 130 and SIGTERM (15) gives 143, the shell's convention.
int StopSignal::ExitStatus() {
    return g_signal != 0 ? 128 + static_cast<int>(g_signal) : 0;
}

// Only sets the flag; no signal is sent.
void StopSignal::Raise(int signal) {
    g_signal = signal;
}

void StopSignal::Reset() {
    g_signal = 0;
}

}  // namespace engine
