#include "folio/input/FolioController.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/core/ReaderMotion.h"
#include "folio/input/AutoRead.h"
#include "folio/input/ReaderSettings.h"
#include "folio/menu/FolioThumbnailMenu.h"
#include "folio/panels/Panel.h"
#include "folio/panels/SimplePanel.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/input/actions/PlayerInput.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"
#include "platform/ui/events/EventSystem.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Vector2;

const platform::ComponentType& FolioController::Type() {
    static const auto type = platform::ComponentType::Of<FolioController>("FolioController", {
        {"swipeTouchCount", &FolioController::swipeTouchCount},
        {"gestureTriggerDist", &FolioController::gestureTriggerDist},
        {"gestureRate", &FolioController::gestureRate},
        {"passiveInput", &FolioController::passiveInput},
        {"keyboardInput", &FolioController::keyboardInput},
        {"ignoreStepCount", &FolioController::ignoreStepCount},
        {"deviceType", &FolioController::deviceType, platform::FieldRole::Output},
        {"horizontalTilt", &FolioController::horizontalTilt, platform::FieldRole::Output},
        {"verticalTilt", &FolioController::verticalTilt, platform::FieldRole::Output},
        {"lastGesture", &FolioController::lastGesture, platform::FieldRole::Output},
        {"gestureStart", &FolioController::gestureStart, platform::FieldRole::Internal},
        {"ignoreCurrentGesture", &FolioController::ignoreCurrentGesture, platform::FieldRole::Internal},
        {"gyroCenter", &FolioController::gyroCenter},
        {"gyroRange", &FolioController::gyroRange},
        {"accelerometerRange", &FolioController::accelerometerRange},
        {"accelerometerSmoothing", &FolioController::accelerometerSmoothing},
        {"acceleration", &FolioController::acceleration, platform::FieldRole::Output},
        {"lastAxisPosition", &FolioController::lastAxisPosition, platform::FieldRole::Internal},
        {"panels", &FolioController::panels, platform::FieldRole::Internal},
        {"eventManager", &FolioController::eventManager, platform::FieldRole::Internal},
        {"_accelerometerMin", &FolioController::_accelerometerMin, platform::FieldRole::Internal},
        {"mousePan", &FolioController::mousePan, platform::FieldRole::Output},
        {"mousePanTarget", &FolioController::mousePanTarget, platform::FieldRole::Output},
        {"mousePanAllignmentSpeed", &FolioController::mousePanAllignmentSpeed},
    });
    return type;
}

namespace {
float FrameFactor(float rate) { return platform::Clamp01(platform::Time::deltaTime * rate); }
float ScreenWidth() { return static_cast<float>(platform::Display::screenWidth()); }
float ScreenHeight() { return static_cast<float>(platform::Display::screenHeight()); }

// An ease that moved this frame and has more than `settled` left to go keeps the picture moving.
void DeclareEase(bool moved, float left, float settled) {
    if (moved && std::abs(left) > settled) platform::FrameDemand::Animate();
}
}  // namespace

// Only the started phase counts, so holding or releasing the key adds no further step.
void FolioController::Left(const platform::CallbackContext& context) {
    if (enabled() && context.started()) FolioCore::DecrementStep(ignoreStepCount);
}

void FolioController::Right(const platform::CallbackContext& context) {
    if (enabled() && context.started()) FolioCore::IncrementStep(ignoreStepCount);
}

void FolioController::MouseClick(const platform::CallbackContext& context) {
    if (enabled() && context.started() && !ClickTakenByMenu() && !PointerOverCanvas())
        FolioCore::IncrementStep(ignoreStepCount);
}

void FolioController::MouseClickRight(const platform::CallbackContext& context) {
    if (enabled() && context.started() && !ClickTakenByMenu() && !PointerOverCanvas())
        FolioCore::DecrementStep(ignoreStepCount);
}

bool FolioController::ClickTakenByMenu() {
    // A click is the thumbnail menu's as a touch is: on the strip or its toggle it never turns a page,
    // and while the strip is open a click elsewhere only closes it.
    const Vector2 p = platform::Input::mousePosition();
    if (PointInsideMenu(p)) return true;
    if (!MenuOpen()) return false;
    CloseMenu();
    return true;
}

// A click on a canvas control (the menu button) belongs to the control, not to the page under it.
bool FolioController::PointerOverCanvas() {
    std::vector<platform::RaycastResult> hits;
    platform::EventSystem::RaycastAll(platform::Input::mousePosition(), hits);
    return !hits.empty();
}

// The target is kept in screen pixels, because the mouse tilt later divides by the screen size;
// mousePan itself follows in AlignMousePan.
void FolioController::Cursor(const platform::CallbackContext& context) {
    if (enabled()) mousePanTarget = context.ReadValueVector2();
}

void FolioController::GamepadStickCursor(const platform::CallbackContext& context) {
    if (!enabled()) return;
    const Vector2 s = context.ReadValueVector2();
    // Maps the stick's -1..1 to pixels, so both pointer sources share one unit. On a screen 1920
    // wide, x = 0 gives 960 and x = 1 gives 1920; a resting stick points at the centre.
    mousePanTarget = {(s.x + 1.0f) * 0.5f * ScreenWidth(), (s.y + 1.0f) * 0.5f * ScreenHeight()};
}

void FolioController::ToggleAutoRead(const platform::CallbackContext& context) {
    if (enabled() && context.started()) AutoRead::Toggle();
}

// Panels are gathered once, so a panel added to the scene later does not block swipes. Until this
// has run, deviceType is Unknown and Update takes the axis path.
void FolioController::Start() {
    CollectPanels();
    eventManager.reset(GetComponent<FolioEventManager>());
    deviceType = platform::Device::type();
}

bool FolioController::PlayerMapCurrent() const {
    // The scene's player-input component holds the current map; a scene without one has no menu that
    // could have switched away from reading.
    platform::Scene* scene = object().scene();
    auto* input = scene ? scene->FindComponent<platform::PlayerInput>(true) : nullptr;
    return !input || input->currentActionMapName() == "Player";
}

void FolioController::Update() {
    const bool reading = PlayerMapCurrent();
    // Also while a menu is over the comic: a press that opened it was made while reading.
    AutoRead::Frame(*this, reading);
    if (!reading) return;
    // A reader who asked for less motion gets no drift: the tilts rest at 0 and nothing eases toward the
    // pointer (which would ask for frames that draw the same picture), unless a panel's drift is essential.
    const bool follow = PassiveMotionFollowed();
    if (follow) {
        UpdatePassiveInput();
    } else {
        horizontalTilt = verticalTilt = 0.0f;
        mousePan = mousePanTarget;
    }
    bool dragged = false;
    switch (deviceType) {
    case platform::DeviceType::Handheld:
        dragged = HandleTouches();
        break;
    case platform::DeviceType::Desktop:
        if (follow) AlignMousePan();
        break;
    case platform::DeviceType::Console:
    case platform::DeviceType::Unknown:
        if (follow) AlignMousePan();
        dragged = HandleAxes();
        break;
    }
    EaseInterpolatedStep(dragged);
}

bool FolioController::PassiveMotionFollowed() const {
    switch (ReaderMotion::mode) {
        case MotionMode::Full: return true;
        case MotionMode::Reduced: return essentialDrift_;
        case MotionMode::Still: return false;
    }
    return true;
}

void FolioController::EaseInterpolatedStep(bool dragged) {
    if (!ignoreStepCount && FolioCore::scene) {
        const float top = static_cast<float>(FolioCore::scene->stepCount - 1);
        if (FolioCore::interpolatedStep > top) FolioCore::interpolatedStep = top;
        if (FolioCore::interpolatedStep < 0.0f) FolioCore::interpolatedStep = 0.0f;
    }
    if (dragged) {
        glide_.active = false;
        return;
    }
    dragStep_ = FolioCore::interpolatedStep;
    const float target = static_cast<float>(FolioCore::targetStep);
    switch (ReaderMotion::mode) {
    case MotionMode::Full: {
        const float before = FolioCore::interpolatedStep;
        FolioCore::interpolatedStep += (target - FolioCore::interpolatedStep) * FrameFactor(gestureRate);
        // A step moves a window edge by at most a few screen widths: settled below a hundredth of a pixel.
        const float settled = 0.01f / (4.0f * std::max({ScreenWidth(), ScreenHeight(), 1.0f}));
        DeclareEase(FolioCore::interpolatedStep != before, target - FolioCore::interpolatedStep, settled);
        break;
    }
    case MotionMode::Reduced:
        GlideGently(target);
        break;
    case MotionMode::Still:
        // A cut: the beat is there on the frame the step changes.
        if (FolioCore::interpolatedStep != target) {
            FolioCore::interpolatedStep = target;
            platform::FrameDemand::Redraw();
        }
        glide_.active = false;
        break;
    }
}

float FolioController::FullGlideFrames(float frameTime) const {
    // The frames the full ease takes to come within FolioCore::kArrived of its target from a step away.
    const float f = platform::Clamp01(frameTime * gestureRate);
    if (!(f > 0.0f)) return 0.0f;
    if (f >= 1.0f) return 1.0f;
    return std::ceil(std::log(FolioCore::kArrived) / std::log(1.0f - f));
}

float FolioController::GentleGlideSeconds(float frameTime) const {
    // At most half the full glide, in whole frames: the reader is there in half the time or sooner.
    return std::floor(FullGlideFrames(frameTime) / 2.0f) * frameTime;
}

void FolioController::GlideGently(float target) {
    float& step = FolioCore::interpolatedStep;
    if (step == target) {
        glide_.active = false;
        return;
    }
    const float dt = platform::Time::deltaTime;
    // A new target, or a step moved by something else (a drag, a jump): the glide starts again from here.
    if (!glide_.active || glide_.to != target || step != glide_.last) {
        glide_ = {true, step, target, 0.0f, GentleGlideSeconds(dt), step};
    }
    if (!(dt > 0.0f) && glide_.length > 0.0f) return;  // time stands still (the pause menu)
    glide_.elapsed += dt;
    const float u = glide_.length > 0.0f ? platform::Clamp01(glide_.elapsed / glide_.length) : 1.0f;
    // Smoothstep: it sets off and arrives at rest, and its fastest is about two thirds of the full ease's start.
    const float s = u * u * (3.0f - 2.0f * u);
    step = u >= 1.0f ? target : glide_.from + (glide_.to - glide_.from) * s;
    glide_.last = step;
    if (u >= 1.0f) {
        glide_.active = false;
        platform::FrameDemand::Redraw();
    } else {
        platform::FrameDemand::Animate();
    }
}

bool FolioController::HandleTouches() {
    const int count = platform::Input::touchCount();
    if (count != swipeTouchCount || count <= 0) return false;

    if (!ReaderSettings::swipeToAdvance()) {
        const platform::Touch first = platform::Input::GetTouch(0);
        if (first.phase != platform::TouchPhase::Began) return false;
        // A tap on the thumbnail menu is the menu's, as a swipe is; while it is open a tap elsewhere closes it.
        if (PointInsideMenu(first.position)) return false;
        if (MenuOpen()) {
            CloseMenu();
            return false;
        }
        if (first.position.y > 0.8f * ScreenHeight()) return false;
        if (first.position.x >= 0.5f * ScreenWidth())
            FolioCore::IncrementStep(ignoreStepCount);
        else
            FolioCore::DecrementStep(ignoreStepCount);
        return false;
    }

    Vector2 sum{0, 0};
    bool began = false, ended = false;
    for (int i = 0; i < swipeTouchCount; ++i) {
        const platform::Touch t = platform::Input::GetTouch(i);
        sum += t.position;
        began = began || t.phase == platform::TouchPhase::Began;
        ended = ended || t.phase == platform::TouchPhase::Ended;
    }
    const Vector2 p = sum / static_cast<float>(swipeTouchCount);

    if (began) {
        if (PointInAnyInterceptingFrame(p) || MenuOpen()) {
            if (!PointInsideMenu(p)) CloseMenu();
            ignoreCurrentGesture = true;
            return false;
        }
        gestureStart = p;
        ignoreCurrentGesture = false;
        return true;
    }
    if (ended) {
        if (ignoreCurrentGesture) return false;
        CommitRelease();
        return true;
    }
    if (ignoreCurrentGesture) return false;
    if (gestureStart.x == -1.0f) gestureStart = p;
    const float d = platform::Clamp(SignedLength(p), -gestureTriggerDist, gestureTriggerDist) / gestureTriggerDist;
    Pull(d);
    return true;
}

// Comparing with the previous reading finds the phase: zero to non-zero begins, non-zero to
// non-zero pulls, and back to zero releases. The pull is measured from the first non-zero reading:
// from x = -0.1 to x = -0.4 is 0.3, doubled to 0.6 of a step forward.
bool FolioController::HandleAxes() {
    const Vector2 axis{platform::Input::GetAxis("Horizontal"), platform::Input::GetAxis("Vertical")};
    bool dragged = false;
    if (axis == Vector2(0, 0)) {
        if (lastAxisPosition != Vector2(0, 0) && !ignoreCurrentGesture) {
            CommitRelease();
            dragged = true;
        }
    } else if (lastAxisPosition == Vector2(0, 0)) {
        gestureStart = axis;
        ignoreCurrentGesture = false;
        dragged = true;
    } else if (!ignoreCurrentGesture) {
        Pull(platform::Clamp(SignedLength(axis), -0.5f, 0.5f) * 2.0f);
        dragged = true;
    }
    // Must come after the comparisons above, or no beginning or release would be noticed.
    lastAxisPosition = axis;
    return dragged;
}

// The larger component alone decides direction and sign, yet the length is that of the whole
// diagonal. Left and up count as forward: a delta of (-30, 40) is SwipeUp with +50. A tie counts
// as vertical.
float FolioController::SignedLength(Vector2 p) {
    const Vector2 delta = p - gestureStart;
    float sign;
    if (std::abs(delta.x) > std::abs(delta.y)) {
        lastGesture = delta.x > 0 ? FolioGesture::SwipeRight : FolioGesture::SwipeLeft;
        sign = delta.x > 0 ? -1.0f : 1.0f;
    } else {
        lastGesture = delta.y < 0 ? FolioGesture::SwipeDown : FolioGesture::SwipeUp;
        sign = delta.y < 0 ? -1.0f : 1.0f;
    }
    return sign * std::sqrt(delta.x * delta.x + delta.y * delta.y);
}

void FolioController::Pull(float d) {
    // Still: the drag is measured, not shown; the beat changes when it is let go.
    float& step = ReaderMotion::still() ? dragStep_ : FolioCore::interpolatedStep;
    step += (static_cast<float>(FolioCore::targetStep) + d - step) * FrameFactor(gestureRate);
}

void FolioController::CommitRelease() {
    // 4.07 is no float: without a little slack a release "at 4.07" would read as beyond the threshold.
    constexpr float kThreshold = 0.07f + 1e-5f;
    const int old = FolioCore::targetStep;
    const float pulled = ReaderMotion::still() ? dragStep_ : FolioCore::interpolatedStep;
    if (pulled - static_cast<float>(old) > kThreshold)
        FolioCore::IncrementStep(ignoreStepCount);
    else if (static_cast<float>(old) - pulled > kThreshold)
        FolioCore::DecrementStep(ignoreStepCount);
    // The step operation has announced the change already; drags announce it once more.
    if (FolioCore::targetStep != old && eventManager) eventManager->HandleTargetStepChanged(old, FolioCore::targetStep);
    gestureStart = {-1.0f, -1.0f};
}

void FolioController::CollectPanels() {
    panels.clear();
    platform::Scene* scene = object().scene();
    if (!scene) return;
    // Panels on pages that are off now may come on later: take them all.
    essentialDrift_ = false;
    for (Panel* p : scene->FindComponents<Panel>(true)) {
        panels.emplace_back(p);
        essentialDrift_ = essentialDrift_ || p->essentialMotion;
    }
    for (const SimplePanel* p : scene->FindComponents<SimplePanel>(true))
        essentialDrift_ = essentialDrift_ || p->essentialMotion;
}

bool FolioController::PointInAnyInterceptingFrame(Vector2 point) const {
    for (const auto& ref : panels) {
        const Panel* panel = ref.get();
        if (!panel || !panel->interceptInteraction) continue;
        const platform::Camera* camera = panel->camera.get();
        if (!camera) camera = panel->GetComponent<platform::Camera>();
        // A camera on a switched-off page draws nothing there, so it intercepts nothing.
        if (camera && camera->isActiveAndEnabled() && camera->pixelRect().Contains(point)) return true;
    }
    // With navigation disabled every point counts as intercepted, provided the panel list is not
    // empty.
    return !panels.empty() && FolioCore::scene && FolioCore::scene->disableNavigation;
}

// A scene without a thumbnail menu has a closed one.
bool FolioController::MenuOpen() const {
    const FolioThumbnailMenu* menu = FolioCore::menu.get();
    return menu && menu->isOpen;
}

bool FolioController::PointInsideMenu(Vector2 p) const {
    const FolioThumbnailMenu* menu = FolioCore::menu.get();
    return menu && menu->useThumbnailMenu && menu->ScreenPointIsInsideMenu(p);
}

void FolioController::CloseMenu() {
    if (FolioThumbnailMenu* menu = FolioCore::menu.get()) menu->SetMenuOpen(false);
}

void FolioController::AlignMousePan() {
    if (!enabled()) return;
    const Vector2 before = mousePan;
    mousePan += (mousePanTarget - mousePan) * (platform::Time::deltaTime * mousePanAllignmentSpeed);
    // Pointer pixels: the tilts it drives move the picture by less than the pointer does.
    const Vector2 left = mousePanTarget - mousePan;
    DeclareEase(mousePan != before, std::max(std::abs(left.x), std::abs(left.y)), 0.01f);
}

void FolioController::UpdatePassiveInput() {
    if (!passiveInput) {
        horizontalTilt = verticalTilt = 0.0f;
        return;
    }
    const float k = ReaderSettings::inverseCameraPan() ? -1.0f : 1.0f;
    switch (FolioCore::passiveInputType) {
    case PassiveInputType::Mouse: {
        const float w = ScreenWidth(), h = ScreenHeight();
        const float u = w > 0 ? platform::Clamp01(mousePan.x / w) : 0.0f;
        const float v = h > 0 ? platform::Clamp01(mousePan.y / h) : 0.0f;
        horizontalTilt = k * (2.0f * u - 1.0f);
        verticalTilt = k * (2.0f * v - 1.0f);
        break;
    }
    case PassiveInputType::Accelerometer: {
        const platform::Vector3 a = platform::Input::acceleration();
        if (a.x < _accelerometerMin.x)
            _accelerometerMin.x = a.x;
        else if (a.x > _accelerometerMin.x + accelerometerRange.x)
            _accelerometerMin.x = a.x - accelerometerRange.x;
        if (a.y < _accelerometerMin.y)
            _accelerometerMin.y = a.y;
        else if (a.y > _accelerometerMin.y + accelerometerRange.y)
            _accelerometerMin.y = a.y - accelerometerRange.y;
        const Vector2 lo = _accelerometerMin;
        const Vector2 hi = lo + accelerometerRange;
        // An empty window reads as the low end.
        const float ux = lo.x == hi.x ? 0.0f : platform::Clamp01((a.x - hi.x) / (lo.x - hi.x));
        const float uy = lo.y == hi.y ? 0.0f : platform::Clamp01((a.y - lo.y) / (hi.y - lo.y));
        acceleration = {2.0f * ux - 1.0f, 2.0f * uy - 1.0f};
        if (a.z < 0) acceleration = -acceleration;
        // No smoothing at all divides by zero: the factor's upper end.
        const float f = accelerometerSmoothing == 0.0f
                            ? 1.0f
                            : platform::Clamp01(platform::Time::deltaTime * 20.0f / accelerometerSmoothing);
        const Vector2 before{horizontalTilt, verticalTilt};
        verticalTilt += (k * acceleration.y - verticalTilt) * f;
        horizontalTilt += (-k * acceleration.x - horizontalTilt) * f;
        const float left = std::max(std::abs(k * acceleration.y - verticalTilt), std::abs(-k * acceleration.x - horizontalTilt));
        DeclareEase(Vector2(horizontalTilt, verticalTilt) != before, left, 1e-5f);
        break;
    }
    case PassiveInputType::Gyroscope: {
        const platform::Vector3 e = platform::Input::gyroAttitude();
        auto tilt = [](float angle, float center, float range) {
            if (range == 0.0f) return 0.0f;
            const float off = std::fmod(angle - center + 180.0f, 360.0f) - 180.0f;
            return platform::Clamp01((range + off) / (2.0f * range));
        };
        horizontalTilt = -k * tilt(e.y, gyroCenter.x, gyroRange.x);
        verticalTilt = -k * tilt(e.x, gyroCenter.y, gyroRange.y);
        break;
    }
    case PassiveInputType::LeapMotion:
        break;
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioController() {
    ::platform::ComponentRegistry::Add(FolioController::Type());
    ::platform::InputHandlerRegistry::AddAll<FolioController>({
    {"Left", &FolioController::Left},
    {"Right", &FolioController::Right},
    {"MouseClick", &FolioController::MouseClick},
    {"MouseClickRight", &FolioController::MouseClickRight},
    {"Cursor", &FolioController::Cursor},
    {"GamepadStickCursor", &FolioController::GamepadStickCursor},
    {"ToggleAutoRead", &FolioController::ToggleAutoRead},
});
}
