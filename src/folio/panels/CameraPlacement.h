#pragma once
// Placing a panel's camera: both panel kinds frame their camera the same way, from one camera state
// (simple panels) or the blend of two (panels).
#include "folio/panels/CameraState.h"
#include "platform/core/Math.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

namespace Inkwell::Folio {

// What the camera state(s) ask for this frame.
struct CameraPose {
    float fieldOfView = 60;
    platform::Vector3 position{0, 0, 0};
    platform::Vector3 rotation{0, 0, 0};
    platform::Vector3 lookAt{0, 0, 1};
    CameraOrientationType orientation = CameraOrientationType::Standard;
};

// One state's pose, as it is.
CameraPose PoseOf(const CameraState& state);
// A blended toward B by t; the orientation type is A's alone.
CameraPose BlendCameraPose(const CameraState& a, const CameraState& b, float t);

// The panel fields the placement reads and writes.
struct CameraRig {
    const platform::Vector3& homePosition;
    const platform::Vector3& passiveMotionTranslationH;
    const platform::Vector3& passiveMotionTranslationV;
    const platform::Vector3& passiveMotionRotationH;
    const platform::Vector3& passiveMotionRotationV;
    bool preserveFraming;
    float framingDistance;
    const platform::Rect& frameRect;
    platform::Vector3& lastCameraPosition;
    platform::Quaternion& lastCameraRotation;
    platform::Vector3& centeringOffset;
};

// The rig of a Panel or SimplePanel (their fields share names).
template <class P>
CameraRig CameraRigOf(P& panel) {
    return {panel.homePosition,           panel.passiveMotionTranslationH, panel.passiveMotionTranslationV,
            panel.passiveMotionRotationH, panel.passiveMotionRotationV,    panel.preserveFraming,
            panel.framingDistance,        panel.frameRect,                 panel.lastCameraPosition,
            panel.lastCameraRotation,     panel._centeringOffset};
}

// Field of view scaled to the camera's viewport, position from the home position, passive motion,
// framing shift and orientation; `tr` is the camera's transform. Stores the pose in the rig.
void PlaceCamera(platform::Camera& cam, platform::Transform& tr, const CameraPose& pose, const CameraRig& rig);

// Puts the camera back to the last placed pose (no rotation before the first placement).
void RestoreCameraPose(platform::Transform& tr, const platform::Vector3& position,
                       const platform::Quaternion& rotation);

}  // namespace Inkwell::Folio
