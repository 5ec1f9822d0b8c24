#include "folio/panels/SimplePanel.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/input/FolioController.h"
#include "folio/panels/Panel.h"
#include "folio/panels/PassiveMotion.h"
#include "folio/render/FolioRenderer.h"
#include "folio/render/PanelEffects.h"
#include "folio/render/RenderPath.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Rect;
using platform::Vector3;

const platform::ComponentType& SimplePanel::Type() {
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
        {"frameRect", &SimplePanel::frameRect},
        {"camera", &SimplePanel::camera},
        {"lookAtEnabled", &SimplePanel::lookAtEnabled},
        {"lastCameraPosition", &SimplePanel::lastCameraPosition},
        {"controller", &SimplePanel::controller},
        {"screenRect", &SimplePanel::screenRect},
        {"_panelEffect", &SimplePanel::_panelEffect},
        {"_centeringOffset", &SimplePanel::_centeringOffset},
        {"passiveMotionTranslationH", &SimplePanel::passiveMotionTranslationH},
        {"passiveMotionRotationH", &SimplePanel::passiveMotionRotationH},
        {"passiveMotionTranslationV", &SimplePanel::passiveMotionTranslationV},
        {"passiveMotionRotationV", &SimplePanel::passiveMotionRotationV},
        {"pxTop", &SimplePanel::pxTop},
        {"pxRight", &SimplePanel::pxRight},
        {"pxBottom", &SimplePanel::pxBottom},
        {"pxLeft", &SimplePanel::pxLeft},
        {"pxWidth", &SimplePanel::pxWidth},
        {"pxHeight", &SimplePanel::pxHeight},
        {"pxCenterH", &SimplePanel::pxCenterH},
        {"pxCenterV", &SimplePanel::pxCenterV},
    });
    return type;
}
PLATFORM_REGISTER_COMPONENT(SimplePanel);

namespace {

constexpr float kDegToRad = 0.017453292f;

}  // namespace

SimplePanel::SimplePanel()
    : screenRect(0, 0, static_cast<float>(platform::Display::screenWidth()),
                 static_cast<float>(platform::Display::screenHeight())) {}

void CalculatePassiveMotion(SimplePanel& panel, PanelComponent pc) {
    FolioController* input = FindPassiveMotionController(panel.controller, panel.object());
    Vector3* translation = nullptr;
    Vector3* rotation = nullptr;
    if (!PassiveMotionVectors(panel, pc, translation, rotation)) return;
    const bool horizontal = pc == PanelComponent::PanelPassiveMotionH;
    const std::optional<PassiveMotionState>& state = horizontal ? panel.passiveMotionHState : panel.passiveMotionVState;
    if (!state || !input) return;
    const PassiveMotionOffset target = PassiveMotionContribution(*state, input->horizontalTilt, input->verticalTilt);
    EasePassiveMotion(*translation, *rotation, target, platform::Time::deltaTime);
}

void SimplePanel::CalculatePassiveMotion(PanelComponent pc) { Folio::CalculatePassiveMotion(*this, pc); }

void SimplePanel::UpdateFrameRect(bool includeMargins) {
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
    pxHeight = std::max((pxTop - mT) - (pxBottom + mB), 1.0f);
    pxWidth = std::max((pxRight - mR) - (pxLeft + mL), 1.0f);
    frameRect = Rect(screenRect.x + pxLeft + std::min(mL, pxWidth), screenRect.y + pxBottom + std::min(mB, pxHeight),
                     pxWidth, pxHeight);
}

void SimplePanel::Start() {
    camera.reset(GetComponent<platform::Camera>());
    SeparateHomePosition(*this, *this);
    if (UsesBuiltinRenderPath()) {
        PanelEffects* effects = GetComponent<PanelEffects>();
        if (!effects) {
            effects = object().AddComponent<PanelEffects>();
            effects->border = Border();
        }
        _panelEffect.reset(effects);
    }
}

void SimplePanel::Update() {
    UpdateFrameRect(true);

    platform::Camera* cam = camera.get();
    const bool visible = PanelWindowVisible(frameRect, screenRect);
    if (cam) {
        if (visible) cam->SetPixelRect(frameRect);
        cam->SetEnabled(visible);
    }

    matteColor = AdjustMatte(matteColor);

    if (PanelEffects* effects = _panelEffect.get()) {
        effects->matteColor = matteColor;
        effects->borderColor = borderColor;
        effects->border.SetSize(borderSize);
    }

    CalculatePassiveMotion(PanelComponent::PanelPassiveMotionH);
    CalculatePassiveMotion(PanelComponent::PanelPassiveMotionV);

    if (cam && !disableCameraControl) {
        if (cameraState)
            PlaceCamera(*cam, *cameraState);
        else
            RestoreCamera(*cam);
    }

    if (cam && RectsOverlap(frameRect, screenRect)) cam->SetEnabled(frameRect.width > 1.5f && frameRect.height > 1.5f);
}

void SimplePanel::PlaceCamera(platform::Camera& cam, const CameraState& state) {
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    platform::Transform& t = cam.transform();
    const float fov = state.fieldOfViewVal;
    const float H = static_cast<float>(platform::Display::screenHeight());
    const float s = FolioCore::resolutionScale;
    const Rect viewport = cam.pixelRect();
    // The state's field of view applies to a window as tall as the reference screen, in reference pixels.
    float scaledFov = std::nanf("");
    if (renderer && renderer->referenceScreenSize.y > 0 && s > 0 && H > 0)
        scaledFov = fov * (H / renderer->referenceScreenSize.y) / (2 * s);
    const float applied = std::min(scaledFov * (viewport.height / H), 180.0f);
    if (std::isfinite(applied)) cam.fieldOfView = applied;

    const Vector3 position = homePosition + state.position;
    t.SetPosition(position);
    lastCameraPosition = position;

    t.Translate(passiveMotionTranslationH);
    t.Translate(passiveMotionTranslationV);
    t.Rotate(passiveMotionRotationH);
    t.Rotate(passiveMotionRotationV);

    if (preserveFraming) {
        // Keeps the picture still while the screen edge cuts the window: shift by the cut-off share.
        const float d = framingDistance;
        Vector3 shift{0, 0, 0};
        if (renderer && renderer->screenRect.height > 0 && std::isfinite(scaledFov)) {
            const float v = d * std::tan(scaledFov * kDegToRad / 2);
            shift.y = (frameRect.y > 0 ? -v : v) * std::fabs(frameRect.height - viewport.height) /
                      renderer->screenRect.height;
        }
        if (renderer && renderer->screenRect.width > 0) {
            const float u = d * std::tan(fov * kDegToRad / 2);
            shift.x = (frameRect.x > 0 ? -u : u) * std::fabs(frameRect.width - viewport.width) /
                      renderer->screenRect.width;
        }
        if (std::isfinite(shift.x) && std::isfinite(shift.y)) {
            _centeringOffset = shift;
            t.Translate(_centeringOffset);
        }
    }

    switch (state.orientationType) {
        case CameraOrientationType::Standard: t.SetRotation(platform::EulerToQuaternion(state.rotation)); break;
        case CameraOrientationType::LookAt:
            t.LookAt(homePosition + state.lookAt);
            t.Rotate(state.rotation);
            break;
        case CameraOrientationType::Inherited: break;
    }
    lastCameraRotation = t.rotation();
}

void SimplePanel::RestoreCamera(platform::Camera& cam) const {
    platform::Transform& t = cam.transform();
    t.SetPosition(lastCameraPosition);
    // Before the first placement the stored rotation is all zeros: treat it as no rotation.
    const platform::Quaternion& q = lastCameraRotation;
    const bool unset = q.w == 0 && q.x == 0 && q.y == 0 && q.z == 0;
    t.SetRotation(unset ? platform::Quaternion(1, 0, 0, 0) : q);
}

}  // namespace Inkwell::Folio
