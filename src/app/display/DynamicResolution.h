#pragma once
// The arithmetic of dynamic resolution, apart from any scene: the frame-rate ring, the scale step on the
// fixed time step and the target size. The controller component drives it; benchmarks and tests call it
// directly.
#include <array>
#include <string>

namespace DynamicResolution {

// The frames per second one frame of `seconds` stands for: the nearest integer, halves to even. A frame of
// no time (or less) is as fast as anything can be counted, kMaxFps; so is anything faster.
constexpr int kMaxFps = 10000;
int FramesPerSecond(float seconds);

// Mean of the ring to the nearest integer, halves to even.
int Average(const std::array<int, 3>& ring);

// The scale after one step: down by speed x fixed step while the refresh rate x 0.99 is above the average,
// else up; then within [minScale, maxScale], the minimum winning when the bounds cross.
float NextScale(float scale, int averageFps, int refreshRate, float speed, float fixedStep, float minScale,
                float maxScale);

// Width = nearest(scale x baseWidth), height = nearest(inverseAspect x width), halves to even.
void Target(float scale, int baseWidth, float inverseAspect, int& width, int& height);

// "Scale: 0.75\nResolution: WxH\nBase Resolution: WxH\nTargetFps: 60 \nFPS: 59"
std::string DiagnosticText(float scale, int width, int height, int baseWidth, int baseHeight, int refreshRate,
                           int averageFps);

}  // namespace DynamicResolution
