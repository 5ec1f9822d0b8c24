#pragma once
// Scales a canvas with the screen: content authored for a reference resolution keeps its proportions at
// any screen size. The scale is the blend of the width ratio and the height ratio by matchWidthOrHeight
// (0: follow the width, 1: follow the height), as the renderer's resolution scale is worked out.
#include "platform/core/Component.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
PLATFORM_ENUM(ScaleMode, {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize})

class CanvasScaler : public Component {
    PLATFORM_COMPONENT(CanvasScaler)
public:
    // Content.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    // The scale for a screen (or camera viewport) of this size; 1 when the reference is not usable.
    float ScaleFor(Vector2 screenSize) const;
};

}  // namespace platform
