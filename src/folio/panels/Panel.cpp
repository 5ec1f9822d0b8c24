/*
 * Drives one comic window and its camera from the reader's fractional step. Update turns the step
 * into scriptIndex and crossfade, ChooseStates picks the pairs of frame, camera and passive-motion
 * states to blend, and the result goes to the window rectangle, then the border and matte, then
 * the passive motion and the camera pose. The frame script's progress drives all these blends, so
 * a cut in the frame also cuts the camera. The script views share scriptIndex but each has its own
 * cache. The methods that edit the scripts stand apart from this per-frame path.
 */
#include "folio/panels/Panel.h"

#include <algorithm>
#include <cmath>

#include "folio/artwork/Artwork.h"
#include "folio/core/FolioCore.h"
#include "folio/core/ReaderMotion.h"
#include "folio/input/FolioController.h"
#include "folio/panels/CameraPlacement.h"
#include "folio/panels/PanelSetup.h"
#include "folio/panels/PassiveMotion.h"
#include "folio/render/FolioRenderer.h"
#include "folio/render/PanelEffects.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::Rect;
using platform::Vector3;

// The table is a function-local static: it is built on the first call and later calls return the
// same object. The name strings are independent of the member names, so renaming a member does not
// rename its entry. Values such as scriptIndex, crossfade and progress are marked Output because
// Update overwrites them every frame.
const platform::ComponentType& Panel::Type() {
    static const auto type = platform::ComponentType::Of<Panel>("Panel", {
        {"frameStateA", &Panel::frameStateA, platform::FieldRole::Output},
        {"frameStateB", &Panel::frameStateB, platform::FieldRole::Output},
        {"cameraStateA", &Panel::cameraStateA, platform::FieldRole::Output},
        {"cameraStateB", &Panel::cameraStateB, platform::FieldRole::Output},
        {"passiveMotionHStateA", &Panel::passiveMotionHStateA, platform::FieldRole::Output},
        {"passiveMotionHStateB", &Panel::passiveMotionHStateB, platform::FieldRole::Output},
        {"passiveMotionVStateA", &Panel::passiveMotionVStateA, platform::FieldRole::Output},
        {"passiveMotionVStateB", &Panel::passiveMotionVStateB, platform::FieldRole::Output},
        {"startIndex", &Panel::startIndex},
        {"scriptIndex", &Panel::scriptIndex, platform::FieldRole::Output},
        {"crossfade", &Panel::crossfade, platform::FieldRole::Output},
        {"progress", &Panel::progress, platform::FieldRole::Output},
        {"frameStates", &Panel::frameStates},
        {"frameStateScript", &Panel::frameStateScript},
        {"priorHoldFrameStateIndex", &Panel::priorHoldFrameStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldFrameStateIndex", &Panel::priorNonHoldFrameStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldFrameState", &Panel::priorNonHoldFrameState, platform::FieldRole::Internal},
        {"cameraStates", &Panel::cameraStates},
        {"cameraStateScript", &Panel::cameraStateScript},
        {"priorHoldCameraStateIndex", &Panel::priorHoldCameraStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldCameraStateIndex", &Panel::priorNonHoldCameraStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldCameraState", &Panel::priorNonHoldCameraState, platform::FieldRole::Internal},
        {"passiveMotionStatesH", &Panel::passiveMotionStatesH},
        {"passiveMotionStatesV", &Panel::passiveMotionStatesV},
        {"passiveMotionStateScript", &Panel::passiveMotionStateScript},
        {"priorHoldPassiveMotionStateIndex", &Panel::priorHoldPassiveMotionStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldPassiveMotionStateIndex", &Panel::priorNonHoldPassiveMotionStateIndex, platform::FieldRole::Internal},
        {"priorNonHoldPassiveMotionState", &Panel::priorNonHoldPassiveMotionState, platform::FieldRole::Internal},
        {"priorHoldPassiveMotionStateHIndex", &Panel::priorHoldPassiveMotionStateHIndex, platform::FieldRole::Internal},
        {"priorNonHoldPassiveMotionStateHIndex", &Panel::priorNonHoldPassiveMotionStateHIndex, platform::FieldRole::Internal},
        {"priorNonHoldPassiveMotionStateH", &Panel::priorNonHoldPassiveMotionStateH, platform::FieldRole::Internal},
        {"priorHoldPassiveMotionStateVIndex", &Panel::priorHoldPassiveMotionStateVIndex, platform::FieldRole::Internal},
        {"priorNonHoldPassiveMotionStateVIndex", &Panel::priorNonHoldPassiveMotionStateVIndex, platform::FieldRole::Internal},
        {"priorNonHoldPassiveMotionStateV", &Panel::priorNonHoldPassiveMotionStateV, platform::FieldRole::Internal},
        {"interceptInteraction", &Panel::interceptInteraction},
        {"preserveFraming", &Panel::preserveFraming},
        {"framingDistance", &Panel::framingDistance},
        {"disableCameraControl", &Panel::disableCameraControl},
        {"essentialMotion", &Panel::essentialMotion},
        {"frameRect", &Panel::frameRect, platform::FieldRole::Output},
        {"borderSize", &Panel::borderSize, platform::FieldRole::Output},
        {"borderColor", &Panel::borderColor, platform::FieldRole::Output},
        {"matteColor", &Panel::matteColor, platform::FieldRole::Output},
        {"camera", &Panel::camera, platform::FieldRole::Internal},
        {"homePosition", &Panel::homePosition},
        {"lookAtEnabled", &Panel::lookAtEnabled, platform::FieldRole::Internal},
        {"interpolatePreviousFS", &Panel::interpolatePreviousFS},
        {"interpolateNextFS", &Panel::interpolateNextFS},
        {"lastCameraPosition", &Panel::lastCameraPosition, platform::FieldRole::Output},
        {"controller", &Panel::controller, platform::FieldRole::Internal},
        {"screenRect", &Panel::screenRect, platform::FieldRole::Output},
        {"_panelEffect", &Panel::_panelEffect, platform::FieldRole::Internal},
        {"_centeringOffset", &Panel::_centeringOffset, platform::FieldRole::Output},
        {"passiveMotionTranslationH", &Panel::passiveMotionTranslationH, platform::FieldRole::Output},
        {"passiveMotionRotationH", &Panel::passiveMotionRotationH, platform::FieldRole::Output},
        {"passiveMotionTranslationV", &Panel::passiveMotionTranslationV, platform::FieldRole::Output},
        {"passiveMotionRotationV", &Panel::passiveMotionRotationV, platform::FieldRole::Output},
        {"_flatEye", &Panel::_flatEye, platform::FieldRole::Internal},
        {"_flatDepth", &Panel::_flatDepth, platform::FieldRole::Internal},
        {"isEditingAdvanced", &Panel::isEditingAdvanced},
        {"isEditingFrame", &Panel::isEditingFrame},
        {"isEditingCamera", &Panel::isEditingCamera},
        {"isEditingPassiveMotion", &Panel::isEditingPassiveMotion},
        {"rows", &Panel::rows},
        {"columns", &Panel::columns},
        {"top", &Panel::top},
        {"left", &Panel::left},
        {"width", &Panel::width},
        {"height", &Panel::height},
        {"frameScriptStateIndices", &Panel::frameScriptStateIndices},
        {"cameraScriptStateIndices", &Panel::cameraScriptStateIndices},
        {"passiveMotionScriptStateIndices", &Panel::passiveMotionScriptStateIndices},
        {"frameStateCounter", &Panel::frameStateCounter},
        {"cameraStateCounter", &Panel::cameraStateCounter},
        {"passiveMotionHStateCounter", &Panel::passiveMotionHStateCounter},
        {"passiveMotionVStateCounter", &Panel::passiveMotionVStateCounter},
        {"currentFS", &Panel::currentFS, platform::FieldRole::Output},
        {"previousFS", &Panel::previousFS, platform::FieldRole::Output},
        {"nextFS", &Panel::nextFS, platform::FieldRole::Output},
    });
    return type;
}

// Starts with the whole display as the comic area. Update replaces it once a renderer exists;
// without one this size stays in use.
Panel::Panel()
    : screenRect(0, 0, static_cast<float>(platform::Display::screenWidth()),
                 static_cast<float>(platform::Display::screenHeight())) {}

// ---- scripts ---------------------------------------------------------------------------------------

StateScript<FrameState> Panel::FrameScript() {
    // The view is put together anew on each call from the frame lists, the shared scriptIndex and
    // the frame script's own cache fields.
    return {frameStates, frameStateScript, scriptIndex, priorHoldFrameStateIndex, priorNonHoldFrameStateIndex,
            priorNonHoldFrameState};
}

StateScript<CameraState> Panel::CameraScript() {
    return {cameraStates, cameraStateScript, scriptIndex, priorHoldCameraStateIndex, priorNonHoldCameraStateIndex,
            priorNonHoldCameraState};
}

// Both directions follow one script of ids, but look the ids up in different state lists. The
// cache includes a state as well as indices, so each selector needs its own: a horizontal state
// cached for one must not answer for the vertical list.
StateScript<PassiveMotionState> Panel::PassiveMotionScript(PanelComponent pc) {
    switch (pc) {
        case PanelComponent::PanelPassiveMotionV:
            return {passiveMotionStatesV, passiveMotionStateScript, scriptIndex, priorHoldPassiveMotionStateVIndex,
                    priorNonHoldPassiveMotionStateVIndex, priorNonHoldPassiveMotionStateV};
        case PanelComponent::PanelPassiveMotionH:
            return {passiveMotionStatesH, passiveMotionStateScript, scriptIndex, priorHoldPassiveMotionStateHIndex,
                    priorNonHoldPassiveMotionStateHIndex, priorNonHoldPassiveMotionStateH};
        // Takes PanelPassiveMotion, and would also take the frame and camera selectors, so callers
        // must sort those two out first, as PushState does.
        default:
            return {passiveMotionStatesH, passiveMotionStateScript, scriptIndex, priorHoldPassiveMotionStateIndex,
                    priorNonHoldPassiveMotionStateIndex, priorNonHoldPassiveMotionState};
    }
}

// The namespace is spelled out because the bare name would find this member, which takes one
// argument, and not the free function.
void Panel::CalculatePassiveMotion(PanelComponent pc) { Inkwell::Folio::CalculatePassiveMotion(*this, pc); }

// Frame and camera have their own scripts; each other selector is passed on to
// PassiveMotionScript, which picks the list and cache. SetCurrentState and GetStateIndexForId
// split the selectors in the same way.
void Panel::PushState(PanelComponent pc, const std::string& id, bool deleteFuture) {
    switch (pc) {
        case PanelComponent::PanelFrame: FrameScript().PushState(id, deleteFuture); break;
        case PanelComponent::PanelCamera: CameraScript().PushState(id, deleteFuture); break;
        default: PassiveMotionScript(pc).PushState(id, deleteFuture); break;
    }
}

void Panel::SetCurrentState(PanelComponent pc, const std::string& id) {
    switch (pc) {
        case PanelComponent::PanelFrame: FrameScript().SetCurrentState(id); break;
        case PanelComponent::PanelCamera: CameraScript().SetCurrentState(id); break;
        default: PassiveMotionScript(pc).SetCurrentState(id); break;
    }
}

int Panel::GetStateIndexForId(PanelComponent pc, const std::string& id) {
    switch (pc) {
        case PanelComponent::PanelFrame: return FrameScript().GetStateIndexForId(id);
        case PanelComponent::PanelCamera: return CameraScript().GetStateIndexForId(id);
        default: return PassiveMotionScript(pc).GetStateIndexForId(id);
    }
}

void Panel::IncrementState() { FrameScript().IncrementState(); }
void Panel::DecrementState() { FrameScript().DecrementState(); }

void Panel::SetFrameEntry(int index, const std::string& id) {
    const FrameState* s = FrameScript().GetStateForId(id);
    // An id without a state is ignored, so the script never gains a name that leads nowhere. A
    // negative index comes from SetPreviousFrameState when scriptIndex is 0.
    if (!s || index < 0) return;
    const int n = static_cast<int>(frameStateScript.size());
    // With three entries, indices 0 to 2 replace, 3 appends and 4 does nothing, since it would
    // leave a gap at 3.
    if (index < n)
        frameStateScript[index] = s->id;
    else if (index == n)
        frameStateScript.push_back(s->id);
}

// Replacing a state changes it for every script entry that names its id. Adding one may make the
// vector reallocate, after which pointers taken earlier into frameStates are invalid.
void Panel::PushFrameState(const FrameState& state) {
    if (FrameState* same = FrameScript().GetStateForId(state.id))
        *same = state;
    else
        frameStates.push_back(state);
    // The id is appended in both cases, so one state may appear in the script several times.
    frameStateScript.push_back(state.id);
}

// ---- geometry helpers ------------------------------------------------------------------------------

bool PanelWindowVisible(const Rect& f, const Rect& s) {
    // The size tests drop slivers, and the four differences ask for a pixel of overlap at each
    // edge. With a screen from 0 to 1000, a window starting at x 999 still passes and one at 1000
    // does not.
    return RectsOverlap(f, s) && f.width >= 1 && f.height >= 1 && f.xMax() - s.xMin() >= 1 &&
           f.yMax() - s.yMin() >= 1 && s.yMax() - f.yMin() >= 1 && s.xMax() - f.xMin() >= 1;
}

namespace {
// Changes only a window that is wholly off screen. The position must be corrected before the size,
// because it needs the old width and height. For example, a window at x -300, 200 wide, matched to
// one 500 wide moves to -300 + 200 - 500 = -600, so its right edge stays at -100. Windows off to
// the right or above keep x and y, and so their left or bottom edge.
void MatchOne(Rect& moving, const Rect& other, const Rect& screen) {
    if (RectsOverlap(moving, screen)) return;
    if (moving.xMax() <= screen.xMin()) moving.x = moving.x + moving.width - other.width;
    if (moving.yMax() <= screen.yMin()) moving.y = moving.y + moving.height - other.height;
    moving.width = other.width;
    moving.height = other.height;
}
}  // namespace

// The second call sees A as already adjusted. When both are off screen, A takes B's size and B
// then finds its own size in A, so only A changes.
void MatchOffscreenWindows(Rect& a, Rect& b, const Rect& screen) {
    MatchOne(a, b, screen);
    MatchOne(b, a, screen);
}

Color AdjustMatte(Color m) {
    // The sum is the squared distance from opaque black. After the nudge it is about 0.000001,
    // well above the limit, so adjusting a colour twice does not shift it again.
    if (m.r * m.r + m.g * m.g + m.b * m.b + (m.a - 1) * (m.a - 1) < 1e-10f) m.r += 0.001f;
    return m;
}

// ---- lifecycle -------------------------------------------------------------------------------------

void Panel::Start() { StartPanel(*this, *this, camera, _panelEffect); }

namespace {
// Camera and passive-motion scripts shorter than the frame script hold their last key state.
template <class State>
void ChooseHeldPair(StateScript<State> script, int scriptIndex, float crossfade, StateSlot<State>& a,
                    StateSlot<State>& b) {
    // With a camera script of three entries, script indices from 3 on hold the key state at entry
    // 2. Both slots get the same state, so blending them gives that state whatever the progress
    // is.
    if (scriptIndex > script.length() - 1) {
        a = b = script.GetKeyStateAtScriptIndex(script.length() - 1);
    } else {
        const StatePair<State> pair = script.PairFor(crossfade);
        a = pair.a;
        b = pair.b;
    }
}
}  // namespace

// Needs scriptIndex and crossfade of this frame, so Update sets them first. Only the frame pair's
// progress is stored; the progress of the camera and passive-motion pairs is dropped.
void Panel::ChooseStates() {
    auto frames = FrameScript();
    StatePair<FrameState> f = frames.PairFor(crossfade);
    if (crossfade < 0) {
        // Without interpolation the change becomes a cut. On this side of the step a progress of
        // 0.7 falls to 0, so state A is shown until progress reaches 1.
        if (!interpolatePreviousFS) f.progress = std::floor(f.progress);
    } else if (!interpolateNextFS) {
        // On the other side 0.3 rises to 1, so state B is shown as soon as progress leaves 0.
        f.progress = std::ceil(f.progress);
    }
    frameStateA = f.a;
    frameStateB = f.b;
    progress = f.progress;

    ChooseHeldPair(CameraScript(), scriptIndex, crossfade, cameraStateA, cameraStateB);
    ChooseHeldPair(PassiveMotionScript(PanelComponent::PanelPassiveMotionH), scriptIndex, crossfade,
                   passiveMotionHStateA, passiveMotionHStateB);
    ChooseHeldPair(PassiveMotionScript(PanelComponent::PanelPassiveMotionV), scriptIndex, crossfade,
                   passiveMotionVStateA, passiveMotionVStateB);
}

// The order matters: the step selects the states, the states give the window, and Show must enable
// the camera before the pose is set, since a disabled camera is not placed.
void Panel::Update() {
    const StepPosition step = CalculateStepPosition(startIndex);
    scriptIndex = step.scriptIndex;
    crossfade = step.crossfade;
    FolioRenderer* renderer = FolioCore::folioRenderer.get();
    if (renderer) screenRect = renderer->screenRect;
    ChooseStates();
    // The window, border, matte and camera use the clamped value, while passive motion reads
    // progress itself.
    const float t = platform::Clamp01(progress);
    platform::Camera* cam = camera.get();
    // Under the panel view the window is laid out on the page and shown through the view.
    const bool viewed = renderer && renderer->panelView;

    bool visible = false;
    // Hiding does not end the update: the cleared border and matte still reach the effects and
    // passive motion still runs. The camera is off by then, so it is not placed.
    if (!frameStateA || !frameStateB || (viewed && !renderer->ShowsInView(object()))) {
        Hide();
    } else {
        Rect ra = frameStateA->GetRect();
        Rect rb = frameStateB->GetRect();
        // Matching comes before the blend so that a window entering or leaving slides at a
        // constant size. A window off to the left at x -300, 200 wide, going to x 100, 500 wide,
        // starts from x -600 and is at -250 halfway, 500 wide throughout.
        MatchOffscreenWindows(ra, rb, screenRect);
        float x = platform::Lerp(ra.x, rb.x, t);
        float y = platform::Lerp(ra.y, rb.y, t);
        float w = std::max(platform::Lerp(ra.width, rb.width, t), 1.0f);
        float h = std::max(platform::Lerp(ra.height, rb.height, t), 1.0f);
        if (viewed) {
            // Applied after the blend, so the matching above works in page coordinates and
            // frameRect ends up where the view shows it.
            const Rect shown = renderer->View().Apply({x, y, w, h});
            x = shown.x, y = shown.y, w = shown.width, h = shown.height;
        }
        frameRect = {platform::Round(x), platform::Round(y), platform::Round(w), platform::Round(h)};
        // The rectangle is compared in the space it is now in: the display once the view has been
        // applied, the comic area otherwise. Leaving here keeps the border, matte, passive motion
        // and camera pose of the last update, unlike Hide, which resets border and matte.
        if (!PanelWindowVisible(frameRect, viewed ? renderer->displayRect : screenRect)) {
            if (cam) cam->SetEnabled(false);
            return;
        }
        visible = true;
        Show(t);
    }

    ShareWithEffects(_panelEffect, matteColor, borderColor, borderSize);
    CalculatePassiveMotion(PanelComponent::PanelPassiveMotionH);
    CalculatePassiveMotion(PanelComponent::PanelPassiveMotionV);
    if (!disableCameraControl && cam && cam->enabled()) {
        if (!cameraStateA || !cameraStateB)
            RestoreCameraPose();
        else
            PlaceCamera(t);
    }
    // A window a pixel thin still moves, but its camera draws nothing.
    if (visible && cam) cam->SetEnabled(frameRect.width > 1.5f && frameRect.height > 1.5f);
}

// Leaves an empty window with no border. The matte goes through AdjustMatte as in Show, so it is
// never exactly opaque black.
void Panel::Hide() {
    frameRect = {0, 0, 0, 0};
    if (platform::Camera* cam = camera.get()) cam->SetEnabled(false);
    borderSize = 0;
    borderColor = Color(0, 0, 0, 1);
    matteColor = AdjustMatte(Color(0, 0, 0, 1));
}

// Needs both frame states, which Update has checked, and frameRect already set for this frame.
void Panel::Show(float t) {
    if (platform::Camera* cam = camera.get()) {
        cam->SetPixelRect(frameRect);
        // Enabled even for a window one pixel wide, so that Update still places the camera;
        // Update's last line then turns it off again.
        cam->SetEnabled(true);
    }
    borderSize = platform::Lerp(static_cast<float>(frameStateA->borderSize), static_cast<float>(frameStateB->borderSize), t);
    borderColor = platform::BlendColor(frameStateA->borderColor, frameStateB->borderColor, t);
    matteColor = AdjustMatte(platform::BlendColor(frameStateA->matteColor, frameStateB->matteColor, t));
}

void Panel::RestoreCameraPose() { Folio::RestoreCameraPose(transform(), lastCameraPosition, lastCameraRotation); }

// Dereferences the camera and both camera states, so it may be called only after Update's checks.
void Panel::PlaceCamera(float t) {
    CameraPose pose = BlendCameraPose(*cameraStateA, *cameraStateB, t);
    // Reduced: the camera never rolls; it stands at the roll of the beat the reader is going to.
    if (ReaderMotion::reduced() && !essentialMotion && !cameraStateA->essentialMotion && !cameraStateB->essentialMotion)
        pose.rotation.z = TargetRoll();
    // The adjusted pose is passed on whole, so the roll has to be replaced before this call.
    Folio::PlaceCamera(*camera.get(), transform(), pose, CameraRigOf(*this));
}

// Walks back from the target step to the nearest entry with a key state. With startIndex 4, target
// step 9 and four entries, it starts at min(5, 3) = 3 and goes on to 2 if entry 3 has none. If the
// target lies before the panel's start, or the script is empty, the loop does not run and the roll
// of cameraStateB is used, or 0 without one.
float Panel::TargetRoll() {
    auto script = CameraScript();
    // Scripts shorter than the frame script hold their last key state, as ChooseStates does.
    const int last = script.length() - 1;
    for (int i = std::min(FolioCore::targetStep - startIndex, last); i >= 0; --i)
        if (const CameraState* s = script.GetKeyStateAtScriptIndex(i)) return s->rotation.z;
    if (const CameraState* s = cameraStateB.get()) return s->rotation.z;
    return 0;
}

bool Panel::FlattenLayer(Vector3& world, float& scale) {
    // Worked out on the first call and kept, even when the answer is 0. Later changes to the
    // layers, the home position or the camera states have no effect unless _flatDepth is set below
    // 0 again.
    if (_flatDepth < 0) {
        // The eye: the camera of the panel's first key camera state; the depth: where the layers' mean
        // apparent shift lies (the mean of inverse distances), so the picture as a whole pans as authored.
        auto script = CameraScript();
        const CameraState* first = nullptr;
        for (int i = 0; i < script.length() && !first; ++i) first = script.GetKeyStateAtScriptIndex(i);
        // If no script entry yields a key state, the first camera state in the list serves; with
        // no camera states at all the eye is the home position.
        if (!first && !cameraStates.empty()) first = &cameraStates.front();
        _flatEye = homePosition + (first ? first->position : Vector3(0, 0, 0));
        double inverse = 0;
        int count = 0;
        if (const platform::Scene* scene = object().scene())
            for (const Artwork* art : scene->FindComponents<Artwork>(true)) {
                // Counts only layers that belong to this panel and are positioned relative to it.
                // The check for empty states also protects the front() call below.
                if (art->panel.get() != this || art->positionType != ArtworkPositionType::Panel || art->states.empty())
                    continue;
                // Uses the authored depth of the layer's first state and not its current place, so
                // a layer in motion at the first call does not affect the result.
                const float d = homePosition.z + art->states.front().position.z - _flatEye.z;
                // A layer at or behind the eye would give a zero or negative distance and spoil
                // the mean.
                if (d > 0 && std::isfinite(d)) {
                    inverse += 1.0 / d;
                    ++count;
                }
            }
        // For layers at distances 5 and 20 the inverses add up to 0.25, so the depth is 2 / 0.25 =
        // 8, nearer than the plain mean of 12.5. With no layer counted, 0 marks the panel as
        // having nothing to flatten.
        _flatDepth = count > 0 ? static_cast<float>(count / inverse) : 0.0f;
    }
    const float d = world.z - _flatEye.z;
    // The tests are written as negations so that NaN fails them too. On false, world and scale are
    // left untouched.
    if (!(_flatDepth > 0) || !(d > 0) || !std::isfinite(d)) return false;
    // A hundredth of the depths is kept: the layers stay in the order they are drawn in (at one depth
    // their order would be anyone's), and their parallax is a fiftieth of what it was or less.
    constexpr float kDepthKept = 0.01f;
    // With a depth of 8, a layer at 20 gets k = (8 + 12 * 0.01) / 20 = 0.406 and lands at 8.12;
    // one at 5 gets 1.594 and lands at 7.97, still in front.
    const float k = (_flatDepth + (d - _flatDepth) * kDepthKept) / d;
    // Moving the layer along its line from the eye and scaling it by the same factor keeps its
    // apparent place and size as seen from _flatEye.
    world = _flatEye + (world - _flatEye) * k;
    scale = k;
    return true;
}

}  // namespace Inkwell::Folio

// Hands the registry the same table that Type returns to other callers.
void Inkwell::Folio::RegisterPanel() {
    ::platform::ComponentRegistry::Add(Panel::Type());
}
