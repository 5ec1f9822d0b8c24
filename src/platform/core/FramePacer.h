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
    double NextStart(double lastStart) const;

private:
    bool configured_ = false;  // unconfigured: no limit
    double maxFps_ = 0;
    double refreshHz_ = 60;
    bool vsyncTrusted_ = false;
    double lastPresentEnd_ = -1;
    std::vector<double> gaps_;
};

}  // namespace platform
