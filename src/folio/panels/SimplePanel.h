#pragma once
// A panel without step scripts: a fixed window given as cells of a grid over the comic area, one camera
// state and one pair of passive-motion states. It frames its camera every frame like a panel at rest.
#include <optional>

#include "folio/panels/CameraState.h"
#include "folio/panels/HomePosition.h"
#include "folio/panels/PanelComponent.h"
#include "folio/panels/PassiveMotionState.h"
#include "folio/render/Border.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

namespace Inkwell::Folio {

class FolioController;
class PanelEffects;

class SimplePanel : public platform::Component, public HomePositioned {
    PLATFORM_COMPONENT(SimplePanel)
public:
    SimplePanel();

    // Content.
    platform::Vector3 homePosition{0, 0, 0};
    platform::Vector2 gridSize{3, 2};
    platform::Rect gridPosition{0, 0, 3, 2};  // cells: first column, first row from the top, width, height
    Border margins{10, 10, 10, 10};           // reference pixels
    float borderSize = 0;
    platform::Color borderColor{0, 0, 0, 0};
    platform::Color matteColor{0, 0, 0, 0};
    bool interceptInteraction = false;
    bool disableCameraControl = false;
    std::optional<CameraState> cameraState;
    std::optional<PassiveMotionState> passiveMotionHState;
    std::optional<PassiveMotionState> passiveMotionVState;
    bool preserveFraming = false;
    float framingDistance = 5;
    // Its drift with the pointer or tilt belongs to the story: kept when the reader asked for reduced motion.
    bool essentialMotion = false;
    // State.
    platform::Rect frameRect;
    platform::Ref<platform::Camera> camera;
    bool lookAtEnabled = false;
    platform::Vector3 lastCameraPosition{0, 0, 0};
    platform::Quaternion lastCameraRotation{0, 0, 0, 0};
    platform::Ref<FolioController> controller;
    platform::Rect screenRect;
    platform::Ref<PanelEffects> _panelEffect;
    platform::Vector3 _centeringOffset{0, 0, 0};
    platform::Vector3 passiveMotionTranslationH{0, 0, 0};
    platform::Vector3 passiveMotionRotationH{0, 0, 0};
    platform::Vector3 passiveMotionTranslationV{0, 0, 0};
    platform::Vector3 passiveMotionRotationV{0, 0, 0};
    float pxTop = -1, pxRight = -1, pxBottom = -1, pxLeft = -1;
    float pxWidth = 0, pxHeight = 0;
    float pxCenterH = -1, pxCenterV = -1;

    // The window in screen pixels from the grid, into frameRect (no rounding).
    void UpdateFrameRect(bool includeMargins);
    // Eases the horizontal (PanelPassiveMotionH) or vertical (PanelPassiveMotionV) passive-motion vectors.
    void CalculatePassiveMotion(PanelComponent pc);

    platform::Vector3& HomePosition() override { return homePosition; }

    void Start() override;
    void Update() override;

private:
    void PlaceCamera(platform::Camera& cam, const CameraState& state);
    void RestoreCamera(platform::Camera& cam) const;
};

}  // namespace Inkwell::Folio
