/*
 * Reduces a screen size to a single scale factor, from settings that the component's type exposes
 * by name.
 */
#include "platform/ui/layout/CanvasScaler.h"

#include <cmath>

#include "platform/reflect/Registry.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& CanvasScaler::Type() {
    static const auto type = ComponentType::Of<CanvasScaler>("CanvasScaler", {
        {"uiScaleMode", &CanvasScaler::uiScaleMode},
        {"referenceResolution", &CanvasScaler::referenceResolution},
        {"matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight},
        {"scaleFactor", &CanvasScaler::scaleFactor},
    });
    return type;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    float s = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else {
        // The negated comparisons also turn away NaN, which would slip past a plain <= 0 test,
        // before anything is divided by it.
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
        const float w = screen.x / referenceResolution.x, h = screen.y / referenceResolution.y;
        const float t = Clamp01(matchWidthOrHeight);
        // A 1920 x 720 screen on a 1280 x 720 reference gives w 1.5 and h 1; a match of 0.5 yields
        // 1.25.
        s = w + (h - w) * t;
    }
    // A zero, negative or absurd scale would make every rectangle empty or infinite.
    return std::isfinite(s) && s > 1e-4f ? std::min(s, 1e4f) : 1.0f;
}

}  // namespace platform

void platform::RegisterCanvasScaler() {
    ::platform::ComponentRegistry::Add(CanvasScaler::Type());
}
