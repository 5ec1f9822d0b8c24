/*
 * Turns a range of grid cells into a pixel window every frame and shows one camera in it, with a
 * drift that follows the reader's pointer or tilt. Update runs the steps in a fixed order: window,
 * camera rectangle, matte and border for the effects, drift offsets, camera pose, then a last size
 * check. The steps pass results on through the panel's own fields, chiefly frameRect and
 * screenRect, so they can't be reordered freely. Without a renderer the window is empty.
 */
#include "folio/panels/SimplePanel.h"

#include <algorithm>

#include "folio/core/FolioCore.h"
#include "folio/core/ReaderMotion.h"
#include "folio/input/FolioController.h"
#include "folio/panels/CameraPlacement.h"
#include "folio/panels/PanelSetup.h"
#include "folio/panels/Panel.h"
#include "folio/panels/PassiveMotion.h"
#include "folio/render/FolioRenderer.h"
#include "folio/render/PanelEffects.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Rect;
using platform::Vector3;

const platform::ComponentType& SimplePanel::Type() {
    // Built on the first call and kept, so later callers get the same object. Entries without a
    // role match the header's Content group; State fields carry Output or Internal, and a new
    // field should follow the same split.
    static const auto type = platform::ComponentType::Of<SimplePanel>("SimplePanel", {
        {"homePosition", &SimplePanel::homePosition},
        {"gridSize", &SimplePanel::gridSize},
        {"gridPosition", &SimplePanel::gridPosition},
        {"margins", &SimplePanel::margins},
        {"borderSize", &SimplePanel::borderSize},
        {"borderColor", &SimplePanel::borderColor},
        {"matteColor", &SimplePanel::matteColor},
        {"interceptInteraction", &SimplePanel::interceptInteraction},
        {"disableCameraControl", &SimplePanel::disableCameraControl},
        {"cameraState", &SimplePanel::cameraState},
        {"passiveMotionHState", &SimplePanel::passiveMotionHState},
        {"passiveMotionVState", &SimplePanel::passiveMotionVState},
        {"preserveFraming", &SimplePanel::preserveFraming},
        {"framingDistance", &SimplePanel::framingDistance},
        {"essentialMotion", &SimplePanel::essentialMotion},
        {"frameRect", &SimplePanel::frameRect, platform::FieldRole::Output},
        {"camera", &SimplePanel::camera, platform::FieldRole::Internal},
        {"lookAtEnabled", &SimplePanel::lookAtEnabled, platform::FieldRole::Internal},
        {"lastCameraPosition", &SimplePanel::lastCameraPosition, platform::FieldRole::Output},
        {"controller", &SimplePanel::controller, platform::FieldRole::Internal},
        {"screenRect", &SimplePanel::screenRect, platform::FieldRole::Output},
        {"_panelEffect", &SimplePanel::_panelEffect, platform::FieldRole::Internal},
        {"_centeringOffset", &SimplePanel::_centeringOffset, platform::FieldRole::Output},
        {"passiveMotionTranslationH", &SimplePanel::passiveMotionTranslationH, platform::FieldRole::Output},
        {"passiveMotionRotationH", &SimplePanel::passiveMotionRotationH, platform::FieldRole::Output},
        {"passiveMotionTranslationV", &SimplePanel::passiveMotionTranslationV, platform::FieldRole::Output},
        {"passiveMotionRotationV", &SimplePanel::passiveMotionRotationV, platform::FieldRole::Output},
        {"pxTop", &SimplePanel::pxTop, platform::FieldRole::Output},
        {"pxRight", &SimplePanel::pxRight, platform::FieldRole::Output},
        {"pxBottom", &SimplePanel::pxBottom, platform::FieldRole::Output},
        {"pxLeft", &SimplePanel::pxLeft, platform::FieldRole::Output},
        {"pxWidth", &SimplePanel::pxWidth, platform::FieldRole::Output},
        {"pxHeight", &SimplePanel::pxHeight, platform::FieldRole::Output},
        {"pxCenterH", &SimplePanel::pxCenterH, platform::FieldRole::Output},
        {"pxCenterV", &SimplePanel::pxCenterV, platform::FieldRole::Output},
    });
    return type;
}

// Starts from the whole display so that screenRect has a real size even before a renderer has
// supplied one.
SimplePanel::SimplePanel()
    : screenRect(0, 0, static_cast<float>(platform::Display::screenWidth()),
                 static_cast<float>(platform::Display::screenHeight())) {}

void CalculatePassiveMotion(SimplePanel& panel, PanelComponent pc) {
    // Looked up before the selector and state are checked, so panel.controller gets filled even on
    // calls that then change nothing.
    FolioController* input = FindPassiveMotionController(panel.controller, panel.object());
    Vector3* translation = nullptr;
    Vector3* rotation = nullptr;
    if (!PassiveMotionVectors(panel, pc, translation, rotation)) return;
    const bool horizontal = pc == PanelComponent::PanelPassiveMotionH;
    const std::optional<PassiveMotionState>& state = horizontal ? panel.passiveMotionHState : panel.passiveMotionVState;
    // With no controller the offsets stay where the last frame left them; they don't fall back to
    // zero.
    if (!state || !input) return;
    const bool drifts = ReaderMotion::Keeps(panel.essentialMotion);
    // Both tilts are passed because the state's own input picks one: the horizontal state may be
    // driven by vertical tilt. Rest is the output for tilt 0, not necessarily a zero offset: input
    // -1..1 mapped onto output 0..4 rests at 2.
    const PassiveMotionOffset target =
        PassiveMotionContribution(*state, drifts ? input->horizontalTilt : 0.0f, drifts ? input->verticalTilt : 0.0f);
    // The ease depends on frame time: after 0.02 s an offset at 0 with target 3 moves a fifth of
    // the way, to 0.6, and a frame of 0.1 s or longer lands on the target.
    if (drifts)
        EasePassiveMotion(*translation, *rotation, target, platform::Time::deltaTime);
    else
        RestPassiveMotion(*translation, *rotation, target);
}

// The Folio:: prefix is needed: inside the class the bare name finds this member and hides the
// free function.
void SimplePanel::CalculatePassiveMotion(PanelComponent pc) { Folio::CalculatePassiveMotion(*this, pc); }

void SimplePanel::UpdateFrameRect(bool includeMargins) {
    // Reset before the renderer check, so a call without a renderer can't leave an earlier frame's
    // edges behind.
    pxTop = pxRight = pxBottom = pxLeft = -1;
    pxWidth = pxHeight = 0;
    pxCenterH = pxCenterV = -1;

    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    if (!renderer) {
        frameRect = Rect(0, 0, 0, 0);
        return;
    }
    screenRect = renderer->screenRect;
    const float W = screenRect.width, H = screenRect.height;
    const float cw = W / gridSize.x, ch = H / gridSize.y;

    // Worked case: an 1800 x 1200 area with a 3 x 2 grid has 600-pixel cells. Position (1, 0, 1,
    // 1) gives left 600, right 1200, top 1200 and bottom 600. Rows count from the top while pixel
    // y grows upward, hence the subtraction from H.
    pxWidth = cw * gridPosition.width;
    pxHeight = ch * gridPosition.height;
    pxLeft = cw * gridPosition.x;
    pxRight = pxLeft + pxWidth;
    pxTop = H - ch * gridPosition.y;
    pxBottom = pxTop - pxHeight;

    float mT = 0, mR = 0, mB = 0, mL = 0;
    if (includeMargins) {
        const float s = FolioCore::resolutionScale;
        mT = 2 * margins.top * s;
        mR = 2 * margins.right * s;
        mB = 2 * margins.bottom * s;
        mL = 2 * margins.left * s;
    }
    // Only the size takes the margins in; pxLeft, pxTop and the other edges keep the bare cell.
    // With 20-pixel margins the 600-pixel cell above becomes 560 x 560, starting at (620, 620)
    // within the area. The floor of 1 keeps the size positive when margins exceed the cell, and
    // the min() below then shifts the origin by at most that 1 pixel.
    pxHeight = std::max((pxTop - mT) - (pxBottom + mB), 1.0f);
    pxWidth = std::max((pxRight - mR) - (pxLeft + mL), 1.0f);
    frameRect = Rect(screenRect.x + pxLeft + std::min(mL, pxWidth), screenRect.y + pxBottom + std::min(mB, pxHeight),
                     pxWidth, pxHeight);
}

void SimplePanel::Start() { StartPanel(*this, *this, camera, _panelEffect); }

void SimplePanel::Update() {
    // Must come first: it refreshes both frameRect and screenRect, which the rest of the method
    // reads.
    UpdateFrameRect(true);
    // Under the panel view the grid is laid out on the page and shown through the view, when the beat is
    // about this panel.
    Rect area = screenRect;
    if (FolioRenderer* renderer = FolioCore::folioRenderer.get(); renderer && renderer->panelView) {
        area = renderer->displayRect;
        frameRect = renderer->ShowsInView(object()) ? renderer->View().Apply(frameRect) : Rect(0, 0, 0, 0);
    }

    platform::Camera* cam = camera.get();
    const bool visible = PanelWindowVisible(frameRect, area);
    if (cam) {
        // A hidden camera keeps its last pixel rectangle and is only switched off.
        if (visible) cam->SetPixelRect(frameRect);
        cam->SetEnabled(visible);
    }

    // The result is stored back, so next frame adjusts this frame's value. It precedes the sharing
    // below so that the effects get the adjusted matte.
    matteColor = AdjustMatte(matteColor);

    ShareWithEffects(_panelEffect, matteColor, borderColor, borderSize);

    // Both run before the camera is placed, since PlaceCamera is handed this panel and should find
    // this frame's offsets.
    CalculatePassiveMotion(PanelComponent::PanelPassiveMotionH);
    CalculatePassiveMotion(PanelComponent::PanelPassiveMotionV);

    if (cam && !disableCameraControl) {
        if (cameraState)
            PlaceCamera(*cam, *cameraState);
        else
            RestoreCamera(*cam);
    }

    // Overrides the earlier choice for windows that overlap the area: a side squeezed to the
    // 1-pixel floor is under 1.5, so the camera goes off.
    if (cam && RectsOverlap(frameRect, area)) cam->SetEnabled(frameRect.width > 1.5f && frameRect.height > 1.5f);
}

void SimplePanel::PlaceCamera(platform::Camera& cam, const CameraState& state) {
    Folio::PlaceCamera(cam, cam.transform(), PoseOf(state), CameraRigOf(*this));
}

void SimplePanel::RestoreCamera(platform::Camera& cam) const {
    Folio::RestoreCameraPose(cam.transform(), lastCameraPosition, lastCameraRotation);
}

}  // namespace Inkwell::Folio

// Defined outside the namespace by its qualified name, so it has to match a declaration from an
// included header or it won't compile.
void Inkwell::Folio::RegisterSimplePanel() {
    ::platform::ComponentRegistry::Add(SimplePanel::Type());
}
