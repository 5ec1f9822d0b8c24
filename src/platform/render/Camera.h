#pragma once
// A perspective camera on an object. It looks along the object's +Z and draws into its viewport on the
// screen; cameras draw in depth order, each followed by the post passes on its object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

class RenderImage;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
PLATFORM_ENUM(CameraClearFlags, {"SolidColor", CameraClearFlags::SolidColor},
              {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})

// A component on a camera's object that works on the camera's finished picture. `source` holds the
// picture; the pass writes `destination` (the camera's region of the screen, or the next pass's input).
class CameraPostPass {
public:
    virtual ~CameraPostPass() = default;
    virtual void OnRenderImage(RenderImage& source, RenderImage& destination) = 0;
    // A pass that would leave most pixels exactly as they are may say so: the camera then draws straight
    // into the screen, and PaintInPlace paints the pixels the pass changes over that picture, instead of
    // a picture of its own being copied through the pass.
    virtual bool PaintsInPlace() { return false; }
    virtual void PaintInPlace(RenderImage& picture) { (void)picture; }
};

class Camera : public Component {
    PLATFORM_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // lower draws first
    Color backgroundColor{0, 0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Viewport as a fraction of the screen, origin bottom-left. pixelRect reads and writes it in pixels.
    Rect rect{0, 0, 1, 1};
    // Layers drawn: bit n set draws renderers on layer n. A camera that only clears the screen has 0.
    int cullingMask = -1;

    // The viewport in screen pixels (origin bottom-left), clipped to the screen.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& pixels);
    float aspect() const;

    // Perspective projection in GL clip space (z in -1..1), left-handed eye space looking along +Z.
    Matrix4 projectionMatrix() const;
    // World to eye space: the inverse of the object's position and rotation (scale ignored).
    Matrix4 worldToCameraMatrix() const;
    // A world point in screen pixels (z: distance along the view direction).
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // Active and enabled cameras of the live scenes, sorted by depth (ties keep scene order).
    static std::vector<Camera*> allCameras();
    // The camera being drawn (during its render and post passes), or null.
    static Camera* current();
    static void SetCurrent(Camera* camera);
};

}  // namespace platform
