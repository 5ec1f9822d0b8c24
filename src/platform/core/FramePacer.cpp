#include "platform/core/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr size_t kSamples = 8;  // back-to-back presents that decide whether vsync holds
}

void FramePacer::Configure(double maxFps, bool vsyncReported, double refreshHz) {
    configured_ = true;
    maxFps_ = std::isfinite(maxFps) && maxFps > 0 ? maxFps : 0;
    refreshHz_ = std::isfinite(refreshHz) && refreshHz >= 1 ? refreshHz : 60;
    vsyncTrusted_ = vsyncReported;
    lastPresentEnd_ = -1;
    gaps_.clear();
    scheduled_ = false;
}

double FramePacer::interval() const {
    if (!configured_) return 0.0;
    if (maxFps_ > 0) return 1.0 / maxFps_;
    return vsyncTrusted_ ? 0.0 : 1.0 / refreshHz_;
}

void FramePacer::Presented(double end, bool backToBack) {
    if (vsyncTrusted_ && backToBack && lastPresentEnd_ >= 0) {
        gaps_.push_back(end - lastPresentEnd_);
        if (gaps_.size() == kSamples) {
            std::sort(gaps_.begin(), gaps_.end());
            // Swaps that block on the refresh cannot follow each other in under half a refresh period.
            if (gaps_[kSamples / 2] < 0.5 / refreshHz_) vsyncTrusted_ = false;
            gaps_.clear();
        }
    } else if (!backToBack) {
        gaps_.clear();
    }
    lastPresentEnd_ = end;
}

double FramePacer::NextStart(double lastStart) {
    const double i = interval();
    if (!(i > 0)) {
        scheduled_ = false;
        return lastStart;
    }
    if (!scheduled_ || lastStart != lastStart_) {
        const double due = slot_ + i;
        // Half an interval early still counts as on time: the clock's own rounding, or an event that
        // ended a rest just before the frame was due anyway.
        const bool onSchedule = scheduled_ && lastStart >= due - 0.5 * i && lastStart < due + i;
        slot_ = onSchedule ? due : lastStart;
        lastStart_ = lastStart;
        scheduled_ = true;
    }
    return slot_ + i;
}

}  // namespace platform
