#pragma once
// One comic panel: a window on the screen through which the camera on the same object looks into the
// shared world. Every frame it blends the frame, camera and passive-motion states around the current
// fractional step: the window slides and resizes, the camera glides, border and matte fade.
#include <string>
#include <vector>

#include "folio/core/StateScript.h"
#include "folio/panels/CameraState.h"
#include "folio/panels/FrameState.h"
#include "folio/panels/HomePosition.h"
#include "folio/panels/PanelComponent.h"
#include "folio/panels/PassiveMotionState.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

namespace Inkwell::Folio {

class FolioController;
class PanelEffects;

class Panel : public platform::Component, public HomePositioned {
    PLATFORM_COMPONENT(Panel)
public:
    Panel();

    // The states blended this frame.
    StateSlot<FrameState> frameStateA, frameStateB;
    StateSlot<CameraState> cameraStateA, cameraStateB;
    StateSlot<PassiveMotionState> passiveMotionHStateA, passiveMotionHStateB, passiveMotionVStateA,
        passiveMotionVStateB;
    int startIndex = 0;
    int scriptIndex = 0;
    float crossfade = 0;
    float progress = 0;

    std::vector<FrameState> frameStates;
    std::vector<std::string> frameStateScript;
    int priorHoldFrameStateIndex = -1, priorNonHoldFrameStateIndex = -1;
    StateSlot<FrameState> priorNonHoldFrameState;

    std::vector<CameraState> cameraStates;
    std::vector<std::string> cameraStateScript;
    int priorHoldCameraStateIndex = -1, priorNonHoldCameraStateIndex = -1;
    StateSlot<CameraState> priorNonHoldCameraState;

    // One passive-motion entry names a horizontal and a vertical state of the same id.
    std::vector<PassiveMotionState> passiveMotionStatesH, passiveMotionStatesV;
    std::vector<std::string> passiveMotionStateScript;
    int priorHoldPassiveMotionStateIndex = -1, priorNonHoldPassiveMotionStateIndex = -1;
    StateSlot<PassiveMotionState> priorNonHoldPassiveMotionState;
    int priorHoldPassiveMotionStateHIndex = -1, priorNonHoldPassiveMotionStateHIndex = -1;
    StateSlot<PassiveMotionState> priorNonHoldPassiveMotionStateH;
    int priorHoldPassiveMotionStateVIndex = -1, priorNonHoldPassiveMotionStateVIndex = -1;
    StateSlot<PassiveMotionState> priorNonHoldPassiveMotionStateV;

    bool interceptInteraction = false;
    bool preserveFraming = false;
    float framingDistance = 5.0f;
    bool disableCameraControl = false;
    // Its drift, its camera's roll and its layers' depth belong to the story: kept when the reader asked for
    // reduced motion.
    bool essentialMotion = false;

    // Outputs: the window in whole screen pixels (origin bottom-left), border and matte.
    platform::Rect frameRect;
    float borderSize = 0;
    platform::Color borderColor{0, 0, 0, 0};
    platform::Color matteColor{0, 0, 0, 0};

    platform::Ref<platform::Camera> camera;
    platform::Vector3 homePosition{0, 0, 0};
    bool lookAtEnabled = false;
    bool interpolatePreviousFS = true;
    bool interpolateNextFS = true;
    platform::Vector3 lastCameraPosition{0, 0, 0};
    platform::Quaternion lastCameraRotation{0, 0, 0, 0};  // all zero until the first placement
    platform::Ref<FolioController> controller;
    platform::Rect screenRect;
    platform::Ref<PanelEffects> _panelEffect;
    platform::Vector3 _centeringOffset{0, 0, 0};
    platform::Vector3 passiveMotionTranslationH{0, 0, 0}, passiveMotionRotationH{0, 0, 0};
    platform::Vector3 passiveMotionTranslationV{0, 0, 0}, passiveMotionRotationV{0, 0, 0};
    // Reduced motion sets the panel's layers at one depth (a hundredth of their spread kept, for their
    // order): seen from `_flatEye` (the camera of the first camera state) each keeps its place and size,
    // and all move together when the camera moves.
    platform::Vector3 _flatEye{0, 0, 0};
    float _flatDepth = -1;  // below 0 until worked out from the layers

    // Authoring data, not read at run time.
    bool isEditingAdvanced = false, isEditingFrame = true, isEditingCamera = false, isEditingPassiveMotion = false;
    int rows = 2, columns = 3;
    float top = 0, left = 0, width = 0, height = 0;
    std::vector<int> frameScriptStateIndices, cameraScriptStateIndices, passiveMotionScriptStateIndices;
    int frameStateCounter = 0, cameraStateCounter = 0, passiveMotionHStateCounter = 0,
        passiveMotionVStateCounter = 0;
    StateSlot<FrameState> currentFS, previousFS, nextFS;

    // The script views each selector works on. PanelPassiveMotion and PanelPassiveMotionH both read the
    // horizontal states, each with its own cache.
    StateScript<FrameState> FrameScript();
    StateScript<CameraState> CameraScript();
    StateScript<PassiveMotionState> PassiveMotionScript(PanelComponent pc);

    FrameState* PreviousFrameState() { return FrameScript().PreviousState(); }
    FrameState* CurrentFrameState() { return FrameScript().CurrentState(); }
    FrameState* NextFrameState() { return FrameScript().NextState(); }
    CameraState* PreviousCameraState() { return CameraScript().PreviousState(); }
    CameraState* CurrentCameraState() { return CameraScript().CurrentState(); }
    CameraState* NextCameraState() { return CameraScript().NextState(); }
    PassiveMotionState* PreviousPassiveMotionState(PanelComponent pc) { return PassiveMotionScript(pc).PreviousState(); }
    PassiveMotionState* CurrentPassiveMotionState(PanelComponent pc) { return PassiveMotionScript(pc).CurrentState(); }
    PassiveMotionState* NextPassiveMotionState(PanelComponent pc) { return PassiveMotionScript(pc).NextState(); }

    // Eases the passive-motion vectors for selector PanelPassiveMotionH or PanelPassiveMotionV.
    void CalculatePassiveMotion(PanelComponent pc);

    // Authoring operations; the running comic never calls them.
    void PushState(PanelComponent pc, const std::string& id, bool deleteFuture);
    void SetCurrentState(PanelComponent pc, const std::string& id);
    int GetStateIndexForId(PanelComponent pc, const std::string& id);
    void IncrementState();
    void DecrementState();
    // Entry before, at or after scriptIndex of the frame script := the state's id (appended when it is
    // the entry just past the end).
    void SetPreviousFrameState(const std::string& id) { SetFrameEntry(scriptIndex - 1, id); }
    void SetCurrentFrameState(const std::string& id) { SetFrameEntry(scriptIndex, id); }
    void SetNextFrameState(const std::string& id) { SetFrameEntry(scriptIndex + 1, id); }
    // Adds a state to the frame states (or replaces the one of the same id) and appends its id.
    void PushFrameState(const FrameState& state);

    platform::Vector3& HomePosition() override { return homePosition; }

    // Where a layer at `world` (with scale factor `scale`) stands at the panel's one depth; false (left as
    // it is) for a layer at or behind the eye, or a panel with no layers ahead of it.
    bool FlattenLayer(platform::Vector3& world, float& scale);
    // The roll (Z rotation) of the camera state at the target step, which Reduced holds instead of rolling.
    float TargetRoll();

    void Start() override;
    void Update() override;

private:
    void ChooseStates();
    void Hide();
    void Show(float t);
    void PlaceCamera(float t);
    void RestoreCameraPose();
    void SetFrameEntry(int index, const std::string& id);
};

// Strict overlap on both axes.
inline bool RectsOverlap(const platform::Rect& a, const platform::Rect& b) {
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

// A window counts as on screen when it overlaps the comic area by at least a pixel on every side.
bool PanelWindowVisible(const platform::Rect& frame, const platform::Rect& screen);

// An off-screen window takes the on-screen one's size (keeping its right edge when left of the area, its
// top edge when below it), first A toward B, then B toward A as adjusted.
void MatchOffscreenWindows(platform::Rect& a, platform::Rect& b, const platform::Rect& screen);

// Opaque black mattes are nudged off black (red + 0.001): the pass treats opaque black as "no pass".
platform::Color AdjustMatte(platform::Color matte);

}  // namespace Inkwell::Folio
