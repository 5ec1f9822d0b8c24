#include "platform/render/ColorSpace.h"

#include <cmath>

namespace platform {

// The exact sRGB transfer curve, not the 2.2 power approximation.
float GammaToLinearSpace(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToGammaSpace(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color GammaToLinear(const Color& c) {
    return {GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a};
}

}  // namespace platform
