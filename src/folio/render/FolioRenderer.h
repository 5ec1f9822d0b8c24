#pragma once
// The comic scene's presentation hub: the screen rectangle the comic is drawn in, and (with captions)
// the canvas, mask and active caption list.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

struct FrameState;

class FolioRenderer : public platform::Component {
    PLATFORM_COMPONENT(FolioRenderer)
public:
    platform::Vector2 referenceScreenSize{1024, 768};
    float matchWidthHeight = 0.5f;
    platform::Rect screenRect;
    platform::Rect scaledScreenRect;
    // A canvas is an object with a rect; without one the first root canvas of the scene is taken.
    platform::Ref<platform::Object> targetCanvas;
    platform::Vector2 _maskSizeDelta{0, 0};

    // Screen rectangle, its scaled copy and the mask's size offset, for the current screen size.
    void CalculateScreenRect();
    // The child "Mask" of the canvas, found on the first frame; null without a canvas or mask.
    platform::Object* mask() const { return mask_.get(); }

    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::Object> mask_;
};

}  // namespace Inkwell::Folio
