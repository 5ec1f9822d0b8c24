#pragma once
// The comic scene's presentation hub: the screen rectangle the comic is drawn in, the canvas and "Mask"
// the caption balloons hang under, the captions that are switched on, and the caption pool. After every
// object's update it lays out every active caption.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "folio/render/PanelView.h"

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
    // The area the comic is laid out in: the screen, or under the panel view the landscape page.
    platform::Rect screenRect;
    platform::Rect scaledScreenRect;
    // The panel view (screens narrower than 4:3): the screen itself, and how the page is shown on it
    // (screen = page × viewScale + viewOffset) to frame the panel the beat is about (focusPanel).
    bool panelView = false;
    // Off for pictures of whole steps (`folio thumbnails`), which show the page as authored.
    static inline bool panelViewAllowed = true;
    platform::Rect displayRect;
    float viewScale = 1.0f;
    platform::Vector2 viewOffset{0, 0};
    platform::Ref<platform::Object> focusPanel;
    // A canvas is an object with a rect; without one the first root canvas of the scene is taken.
    platform::Ref<platform::Object> targetCanvas;
    platform::Vector2 _maskSizeDelta{0, 0};
    // One opaque white pixel, stretched and tinted to paint mattes and outlines; made on the first frame.
    std::shared_ptr<platform::Texture> matteTexture;
    // Every caption of the scene, and those switched on, in the order they were switched on.
    std::vector<platform::Ref<Caption>> captions;
    std::vector<platform::Ref<Caption>> activeCaptions;
    // Where the balloons of the captions shown this frame are on the screen, in the order of activeCaptions.
    std::vector<platform::Rect> captionRects;

    // Screen rectangle, its scaled copy and the mask's size offset, for the current screen size.
    void CalculateScreenRect();
    // This frame's view of the page (identity outside the panel view), worked out when first asked.
    const ViewTransform& View();
    // Under the panel view only the panels of the beats around the reader's place are shown.
    bool ShowsInView(const platform::Object& panel);
    // The scale captions are drawn at: the resolution scale, times the view's zoom under the panel view.
    static float ShownScale();
    // What the panel passes treat as the edges of the picture: the screen under the panel view.
    const platform::Rect& shownRect() const { return panelView ? displayRect : screenRect; }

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
    FocusPanels focus_;
    ViewTransform view_;
    platform::Ref<platform::Object> shownA_, shownB_;
    struct ViewKey {
        float interpolatedStep, scale;
        int targetStep;
        platform::Rect page, display;
        bool operator==(const ViewKey&) const = default;
    };
    std::optional<ViewKey> viewKey_;
};

}  // namespace Inkwell::Folio
