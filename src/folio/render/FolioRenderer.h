#pragma once
// The comic scene's presentation hub: the screen rectangle the comic is drawn in, and (with captions)
// the canvas, mask and active caption list.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Texture;
}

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
    // One opaque white pixel, stretched and tinted to paint mattes and outlines; made on the first frame.
    std::shared_ptr<platform::Texture> matteTexture;

    // Screen rectangle, its scaled copy and the mask's size offset, for the current screen size.
    void CalculateScreenRect();
    // The child "Mask" of the canvas, found on the first frame; null without a canvas or mask.
    platform::Object* mask() const { return mask_.get(); }

    // Immediate-mode mattes over the finished frame (authoring aids; the running comic does not call
    // them). drawRect is in screen pixels, origin bottom-left.
    void RenderFrame(const FrameState* stateA, const FrameState* stateB, const platform::Rect& drawRect,
                     float progress);
    void RenderFrame(const platform::Rect& drawRect, const platform::Color& color);
    // A one-pixel grey outline; the rectangle is in top-left-origin pixels.
    void RenderSelection(const platform::Rect& drawRect);

    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::Object> mask_;
};

}  // namespace Inkwell::Folio
