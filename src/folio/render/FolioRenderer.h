#pragma once
// The comic scene's presentation hub: the screen rectangle the comic is drawn in, the canvas and "Mask"
// the caption balloons hang under, the captions that are switched on, and the caption pool. After every
// object's update it lays out every active caption.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Texture;
}

namespace Inkwell::Folio {

struct FrameState;
class Caption;
struct CaptionPooler;

class FolioRenderer : public platform::Component {
    PLATFORM_COMPONENT(FolioRenderer)
public:
    // The caption pool's settings, a content file shared by every scene that names it.
    std::shared_ptr<CaptionPooler> pooler;
    platform::Vector2 referenceScreenSize{1024, 768};
    float matchWidthHeight = 0.5f;
    platform::Rect screenRect;
    platform::Rect scaledScreenRect;
    // A canvas is an object with a rect; without one the first root canvas of the scene is taken.
    platform::Ref<platform::Object> targetCanvas;
    platform::Vector2 _maskSizeDelta{0, 0};
    // One opaque white pixel, stretched and tinted to paint mattes and outlines; made on the first frame.
    std::shared_ptr<platform::Texture> matteTexture;
    // Every caption of the scene, and those switched on, in the order they were switched on.
    std::vector<platform::Ref<Caption>> captions;
    std::vector<platform::Ref<Caption>> activeCaptions;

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

    void UpdateInventory();
    // Destroys balloons that authoring left under the canvas (pooled ones rest elsewhere).
    void ResetCanvas();
    void AddToActiveCaptions(Caption* caption);
    void RemoveFromActiveCaptions(Caption* caption);
    void HandleCaptionStart(Caption* caption);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    platform::Ref<platform::Object> mask_;
};

}  // namespace Inkwell::Folio
