#pragma once
// Conversions between gamma-encoded (sRGB) and linear colour channels.
#include "platform/core/Math.h"

namespace platform {

float GammaToLinearSpace(float channel);
float LinearToGammaSpace(float channel);
// Red, green and blue converted; alpha unchanged.
Color GammaToLinear(const Color& c);

}  // namespace platform
