#pragma once
// Clips every graphic below its object to its rectangle (a comic's "Mask", a scrolling strip's viewport).
// Masks nest: a graphic is clipped to the overlap of all masks above it. Pointer events outside the clip
// miss the clipped graphics.
#include "platform/core/Component.h"
#include "platform/ui/layout/UiTypes.h"

namespace platform {

class RectMask : public Component {
    PLATFORM_COMPONENT(RectMask)
public:
    // Content.
    RectOffset padding;  // shrinks the clip rectangle inwards

    // The clip rectangle in screen pixels (after the last layout).
    Rect clipRect() const;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
