#pragma once
// How fast frames may follow each other in a window. A display that paces its swaps (vsync) needs no
// limiter; one that does not, or claims to and swaps far faster than its refresh, gets a cap at the
// refresh rate (60 Hz when unknown). An explicit frame rate overrides both.
#include <vector>

namespace platform {

class FramePacer {
public:
    // maxFps > 0: the cap asked for; otherwise the display decides (vsyncReported, refreshHz; 0 unknown).
    void Configure(double maxFps, bool vsyncReported, double refreshHz);

    // Seconds between frame starts the limiter keeps; 0 when the display's swaps pace the frames.
    double interval() const;
    bool vsyncTrusted() const { return vsyncTrusted_; }

    // A frame presented and its swap returned at clock time `end`; `backToBack`: it followed the previous
    // presented frame with no rest between, so the gap shows how fast the display lets swaps follow.
    void Presented(double end, bool backToBack);

    // The clock time before which the next frame should not start, given when the last frame started.
    // Frames are timed against an ideal clock (one interval after the time the last frame was due, not
    // after it really began), so a wake-up that comes late does not lengthen every period after it. A
    // frame that began early (a rest ended by an event) or more than an interval late (a stall) starts
    // the clock again from its own start: no burst of frames to catch up.
    double NextStart(double lastStart);

private:
    bool configured_ = false;  // unconfigured: no limit
    double maxFps_ = 0;
    double refreshHz_ = 60;
    bool vsyncTrusted_ = false;
    double lastPresentEnd_ = -1;
    bool scheduled_ = false;  // slot_ and lastStart_ hold a frame
    double slot_ = 0;         // when the last frame was due
    double lastStart_ = 0;    // when it began
    std::vector<double> gaps_;
};

}  // namespace platform
