#pragma once
// What lets a still screen rest. Every service that animates says so here: whether this frame's picture
// differs from the last presented one, whether its logic needs the next frame, or when it next needs one.
// The frame loop reads it once a frame, draws only on a redraw, and sleeps until the next event or wake-up
// when nothing asks for a frame.
#include <limits>

namespace platform {

class FrameDemand {
public:
    // The picture of the running frame can differ from the last one presented: draw and present it.
    static void Redraw() { redraw_ = true; }
    // Logic must run again next frame (a glide, a fade, an audio fade), drawn or not.
    static void KeepRunning() { keepRunning_ = true; }
    // Both: the picture changed this frame and is still moving (an ease that has not settled).
    static void Animate() { redraw_ = keepRunning_ = true; }
    // Logic must run again once the unscaled clock reaches `unscaledTime` (a routine's wait, a delayed start).
    static void WakeAt(double unscaledTime) {
        if (unscaledTime < nextWake_) nextWake_ = unscaledTime;
    }

    // For the frame loop.
    static bool redrawRequested() { return redraw_; }
    static bool keepRunningRequested() { return keepRunning_; }
    static double nextWake() { return nextWake_; }
    // Reads and resets only the redraw demand: the loop decides whether to draw before the frame has ended,
    // and a redraw asked after that point carries over to the next frame.
    static bool TakeRedraw() {
        const bool r = redraw_;
        redraw_ = false;
        return r;
    }
    // Called by the loop once it has read this frame's demands.
    static void Clear() {
        redraw_ = keepRunning_ = false;
        nextWake_ = std::numeric_limits<double>::infinity();
    }

private:
    static inline bool redraw_ = true;
    static inline bool keepRunning_ = false;
    static inline double nextWake_ = std::numeric_limits<double>::infinity();
};

}  // namespace platform
