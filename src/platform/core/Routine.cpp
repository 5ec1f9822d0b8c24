/*
 * Drives timed routines from their root handle. An awaiter stores its wait condition in the
 * promise of the routine it suspends, and since a nested routine holds up its callers, Step, Due
 * and DeclareWake all read the wait of the innermost one. Step resumes it, Due only tests it, and
 * DeclareWake turns it into a demand on the frame loop.
 */
#include "platform/core/Routine.h"

#include <exception>

#include <cmath>

#include "platform/core/FrameDemand.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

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

// The exception ends here: the routine goes on to its final suspend, so a parent awaiting it
// resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed routine failed: ") + e.what());
    } catch (...) {
        Log::Error("timed routine failed");
    }
}

namespace {
Routine::Handle Leaf(Routine::Handle root) {
    Routine::Handle leaf = root;
    while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
    return leaf;
}
}  // namespace

bool Routine::Due(Handle root) { return root && !root.done() && Leaf(root).promise().wait.Satisfied(); }

// A scaled wait is converted to the unscaled clock: 3 scaled seconds left at time scale 0.5 give a
// wake-up 6 unscaled seconds ahead.
void Routine::DeclareWake(Handle root) {
    if (!root || root.done()) return;
    const WaitCondition& w = Leaf(root).promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::FrameAfter: FrameDemand::KeepRunning(); break;
        case WaitKind::RealUntil: FrameDemand::WakeAt(w.until); break;
        case WaitKind::ScaledUntil:
            // Scaled time stands still at time scale 0: only something else changing the scale wakes it.
            if (std::isfinite(Time::timeScale) && Time::timeScale > 0.0f)
                FrameDemand::WakeAt(Time::unscaledTime + (w.until - Time::time) / Time::timeScale);
            break;
    }
}

bool Routine::Step(Handle root) {
    if (!root || root.done()) return true;
    Handle leaf = Leaf(root);
    if (!leaf.promise().wait.Satisfied()) return false;
    // Cleared before the resume, since the routine may store its next wait while it runs and
    // clearing afterwards would wipe it.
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
    h.promise().wait = {WaitKind::FrameAfter, 0.0, Time::frameCount};
}

}  // namespace platform
