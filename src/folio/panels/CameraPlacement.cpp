#include "folio/panels/CameraPlacement.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Rect;
using platform::Vector3;

CameraPose PoseOf(const CameraState& s) {
    return {s.fieldOfViewVal, s.position, s.rotation, s.lookAt, s.orientationType};
}

CameraPose BlendCameraPose(const CameraState& a, const CameraState& b, float t) {
    return {platform::Lerp(a.fieldOfViewVal, b.fieldOfViewVal, t), platform::Lerp(a.position, b.position, t),
            platform::Lerp(a.rotation, b.rotation, t), platform::Lerp(a.lookAt, b.lookAt, t), a.orientationType};
}

void PlaceCamera(platform::Camera& cam, platform::Transform& tr, const CameraPose& pose, const CameraRig& rig) {
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();

    // The state's field of view fits a window as tall as the reference screen, in reference pixels; a
    // shorter window sees proportionally less, so the picture keeps its scale while the window resizes.
    const float fov = pose.fieldOfView;
    // Under the panel view the page is shown k times its size: the picture grows with its window, and
    // what stands for the screen is the page as shown.
    const bool viewed = renderer && renderer->panelView;
    const float k = viewed ? renderer->viewScale : 1.0f;
    const float H = viewed ? renderer->screenRect.height * k : static_cast<float>(platform::Display::screenHeight());
    const float s = FolioCore::resolutionScale * k;
    const Rect viewport = cam.pixelRect();
    float scaledFov = std::nanf("");
    if (renderer && renderer->referenceScreenSize.y > 0 && s > 0 && H > 0)
        scaledFov = fov * (H / renderer->referenceScreenSize.y) / (2 * s);
    const float applied = std::min(scaledFov * (viewport.height / H), 180.0f);
    if (std::isfinite(applied)) cam.fieldOfView = applied;

    const Vector3 position = rig.homePosition + pose.position;
    tr.SetPosition(position);
    rig.lastCameraPosition = position;

    tr.Translate(rig.passiveMotionTranslationH);
    tr.Translate(rig.passiveMotionTranslationV);
    tr.Rotate(rig.passiveMotionRotationH);
    tr.Rotate(rig.passiveMotionRotationV);

    if (rig.preserveFraming) {
        // Keeps the picture still while the screen edge cuts the window: shift by the cut-off share.
        constexpr float kDegToRad = 0.017453292f;
        const float d = rig.framingDistance;
        const Rect& frame = rig.frameRect;
        Vector3 shift{0, 0, 0};
        if (renderer && renderer->screenRect.height > 0 && std::isfinite(scaledFov)) {
            const float v = d * std::tan(scaledFov * kDegToRad / 2);
            shift.y = (frame.y > 0 ? -v : v) * std::abs(frame.height - viewport.height) / (renderer->screenRect.height * k);
        }
        if (renderer && renderer->screenRect.width > 0) {
            const float u = d * std::tan(fov * kDegToRad / 2);
            shift.x = (frame.x > 0 ? -u : u) * std::abs(frame.width - viewport.width) / (renderer->screenRect.width * k);
        }
        // A degenerate window (an empty grid, say) gives no usable shift; the camera stays put.
        if (std::isfinite(shift.x) && std::isfinite(shift.y)) {
            rig.centeringOffset = shift;
            tr.Translate(rig.centeringOffset);
        }
    }

    switch (pose.orientation) {
        case CameraOrientationType::Standard: tr.SetRotation(platform::EulerToQuaternion(pose.rotation)); break;
        case CameraOrientationType::LookAt:
            tr.LookAt(rig.homePosition + pose.lookAt);
            tr.Rotate(pose.rotation);
            break;
        case CameraOrientationType::Inherited: break;
    }
    rig.lastCameraRotation = tr.rotation();
}

void RestoreCameraPose(platform::Transform& tr, const Vector3& position, const platform::Quaternion& q) {
    tr.SetPosition(position);
    // The stored rotation is all zeros until the first placement: treat it as no rotation.
    const bool unset = q.w == 0 && q.x == 0 && q.y == 0 && q.z == 0;
    tr.SetRotation(unset ? platform::Quaternion(1, 0, 0, 0) : q);
}

}  // namespace Inkwell::Folio
