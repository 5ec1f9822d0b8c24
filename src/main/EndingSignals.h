#pragma once
// SIGINT, SIGTERM and SIGHUP ending a long command (thumbnails, export) cleanly: the handler only notes
// the signal; the command sees it after the frame it arrived in, removes what it was writing (nothing of
// that is safe inside a handler) and then ends by that signal. A second signal ends it at once.
#include <csignal>

namespace cli {

// Handlers in place while it lives; installed before the run opens its window, so SDL (which leaves a
// handler it finds) does not turn the signals into a quit that would look like finished work.
class EndingSignals {
public:
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
    // The signal that arrived, 0 while none has.
    static int received();
    // The flag itself, for code that waits and must give up when it is set.
    static const volatile std::sig_atomic_t* flag();

private:
    struct sigaction previous_[3] {};
};

}  // namespace cli
