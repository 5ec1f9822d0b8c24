/*
 * Moves the frame clock on, keeping a real and a scaled time side by side. Advance caps a long
 * frame and counts it, while Rest adds the full span and leaves the deltas and the frame count
 * alone.
 */
#include "platform/base/Time.h"

#include <cmath>

namespace platform {

void Time::Advance(double realSeconds) {
    // Written as a negation so that NaN, which fails the comparison, becomes a zero-length frame.
    if (!(realSeconds >= 0.0) || !std::isfinite(realSeconds)) realSeconds = 0.0;
    unscaledDeltaTime = static_cast<float>(realSeconds < kMaxFrameTime ? realSeconds : kMaxFrameTime);
    const float scale = std::isfinite(timeScale) && timeScale > 0.0f ? timeScale : 0.0f;
    deltaTime = unscaledDeltaTime * scale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;
}

void Time::Rest(double realSeconds) {
    if (!(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
    const double scale = std::isfinite(timeScale) && timeScale > 0.0f ? timeScale : 0.0;
    time += realSeconds * scale;
    unscaledTime += realSeconds;
}

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    time = unscaledTime = 0.0;
    fixedDeltaTime = kFixedDeltaTime;
    frameCount = 0;
}

}  // namespace platform
