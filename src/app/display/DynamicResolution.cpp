/*
 * Stateless arithmetic in a chain: a frame time becomes a frame rate, three rates become an
 * average, the average moves the scale by one step, and the scale becomes a size in pixels.
 */
#include "app/display/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DynamicResolution {

int FramesPerSecond(float seconds) {
    // Written as a negation so that NaN is caught along with zero and negative times.
    if (!(seconds > 0.0f)) return kMaxFps;
    // 0.0167 s gives 59.88, so 60. The cap is tested on the double, before the cast, because a
    // tiny time could exceed the range of int.
    const double fps = std::nearbyint(1.0 / static_cast<double>(seconds));
    return fps >= kMaxFps ? kMaxFps : static_cast<int>(fps);
}

int Average(const std::array<int, 3>& ring) {
    const float mean = static_cast<float>(ring[0] + ring[1] + ring[2]) / 3.0f;
    return static_cast<int>(std::nearbyint(mean));
}

float NextScale(float scale, int averageFps, int refreshRate, float speed, float fixedStep, float minScale,
                float maxScale) {
    const float step = speed * fixedStep;
    // At 60 Hz the threshold is 59.4: an average of 59 steps down and 60 steps up. There is no
    // resting zone between; only the limits hold the scale still.
    scale += static_cast<float>(refreshRate) * 0.99f > static_cast<float>(averageFps) ? -step : step;
    return std::max(std::min(scale, maxScale), minScale);
}

void Target(float scale, int baseWidth, float inverseAspect, int& width, int& height) {
    width = static_cast<int>(std::nearbyint(scale * static_cast<float>(baseWidth)));
    // Taken from the rounded width, so the two stay in proportion: 0.75 of 1920 is 1440, and
    // 0.5625 of that is 810.
    height = static_cast<int>(std::nearbyint(inverseAspect * static_cast<float>(width)));
}

std::string DiagnosticText(float scale, int width, int height, int baseWidth, int baseHeight, int refreshRate,
                           int averageFps) {
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "Scale: %.2f\nResolution: %dx%d\nBase Resolution: %dx%d\nTargetFps: %d \nFPS: %d",
                  static_cast<double>(scale), width, height, baseWidth, baseHeight, refreshRate, averageFps);
    return buffer;
}

}  // namespace DynamicResolution
