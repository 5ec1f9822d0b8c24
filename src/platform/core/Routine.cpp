/*
 * Decides when a suspended routine may go on, and resumes it. Awaiting one of the wait types
 * stores a condition in that routine's promise; Step follows the child links from the root to the
 * innermost unfinished routine and tests only that one's condition.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Time.h"
#include "platform/system/Log.h"

namespace platform {

bool WaitCondition::Satisfied() const {
    switch (kind) {
        case WaitKind::None: return true;
        case WaitKind::ScaledUntil: return Time::time >= until - 1e-9;
        case WaitKind::RealUntil: return Time::unscaledTime >= until - 1e-9;
        case WaitKind::FrameAfter: return Time::frameCount > frame;
    }
    return true;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        // The exception ends here, so the routine counts as finished and an awaiting parent
        // carries on.
        Log::Error(std::string("timed routine failed: ") + e.what());
    } catch (...) {
        Log::Error("timed routine failed");
    }
}

bool Routine::Step(Handle root) {
    if (!root || root.done()) return true;
    Handle leaf = root;
    while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
    if (!leaf.promise().wait.Satisfied()) return false;
    // Cleared before resuming, because the routine may store its next wait while it runs.
    leaf.promise().wait = {};
    // A finished child hands control back to its parent inside resume (symmetric transfer).
    leaf.resume();
    return root.done();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = {WaitKind::ScaledUntil, Time::time + seconds, 0};
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = {WaitKind::RealUntil, Time::unscaledTime + seconds, 0};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    // Awaited in frame 10, this is met from frame 11 on.
    h.promise().wait = {WaitKind::FrameAfter, 0.0, Time::frameCount};
}

}  // namespace platform
