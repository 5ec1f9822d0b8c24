/*
 * Keeps the first ending signal in a process-wide flag for code to poll, and puts the former
 * handlers back on destruction.
 */
#include "main/EndingSignals.h"

#include <iterator>

namespace cli {
namespace {

volatile std::sig_atomic_t g_signal = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnEndingSignal(int sig) {
    if (g_signal != 0) {
        // The signal is blocked while its own handler runs, so the raised one takes effect, with
        // the default action, once this returns.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_signal = sig;
}

}  // namespace

EndingSignals::EndingSignals() {
    g_signal = 0;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kEndingSignals[i], &action, &previous_[i]);
    }
}

EndingSignals::~EndingSignals() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
}

int EndingSignals::received() { return g_signal; }
const volatile std::sig_atomic_t* EndingSignals::flag() { return &g_signal; }

}  // namespace cli
