/*
 * Feeds live frame times to the DynamicResolution functions and hands the resulting size to
 * Display. Update runs ComputeResolution before SetResolution, because the second applies the
 * width and height that the first leaves in the fields. LateUpdate then decides whether the
 * following Update may take a sample. The shared resController names the live instance; another
 * one that awakes beside it marks itself a duplicate, and its Update and OnDisable then do
 * nothing.
 */
#include "app/display/DynamicResolutionController.h"

#include <array>

#include "app/display/DynamicResolution.h"
#include "app/save/SaveSystem.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Display.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/text/Text.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& DynamicResolutionController::Type() {
    using platform::FieldRole;
    using C = DynamicResolutionController;
    static const auto type = platform::ComponentType::Of<C>("DynamicResolutionController", {
        {"screenText", &C::screenText},
        {"maxResolutionScale", &C::maxResolutionScale},
        {"minResolutionScale", &C::minResolutionScale},
        {"scaleIncrementSpeed", &C::scaleIncrementSpeed},
        {"computeEachFrame", &C::computeEachFrame},
        {"resolutionScale", &C::resolutionScale},
        {"fpsFrameData", &C::fpsFrameData, FieldRole::Output},
        {"currentFpsDataFrame", &C::currentFpsDataFrame, FieldRole::Output},
        {"averageFps", &C::averageFps, FieldRole::Output},
        {"inverseAspectRatio", &C::inverseAspectRatio},
        {"currWidth", &C::currWidth, FieldRole::Output},
        {"currHeight", &C::currHeight, FieldRole::Output},
    });
    return type;
}

namespace {
const platform::FieldTable& ControllerGlobals() {
    static const platform::FieldTable table("DynamicResolutionController",
                                            {{"resController", &DynamicResolutionController::resController}});
    return table;
}
}  // namespace

void DynamicResolutionController::Awake() {
    if (DynamicResolutionController* live = resController.get(); live && live != this) {
        // Marked before Destroy, so that an OnDisable brought on by the removal leaves the live
        // controller's resolution alone.
        duplicate_ = true;
        platform::Destroy(&object());
    } else {
        resController.reset(this);
    }
    RefreshText();
    // Starting at the refresh rate keeps the first averages from collapsing: at 60 Hz a first
    // sample of 30 averages 50, where a ring of zeros would give 10.
    fpsFrameData.assign(3, SaveSystem::RefreshRate);
    currentFpsDataFrame = 0;
}

void DynamicResolutionController::ComputeResolution() {
    // Content may have given the ring another length; it is three entries.
    if (fpsFrameData.size() != 3) fpsFrameData.resize(3, SaveSystem::RefreshRate);
    // The index can come in from outside as a field; beyond 0 to 2 it would write past the ring.
    if (currentFpsDataFrame < 0 || currentFpsDataFrame > 2) currentFpsDataFrame = 0;
    fpsFrameData[static_cast<size_t>(currentFpsDataFrame)] =
        DynamicResolution::FramesPerSecond(platform::Time::unscaledDeltaTime);
    // Goes 0, 1, 2 and back to 0, so each new sample replaces the oldest of the three.
    currentFpsDataFrame = (currentFpsDataFrame + 1) % 3;
    averageFps = DynamicResolution::Average({fpsFrameData[0], fpsFrameData[1], fpsFrameData[2]});
    // The step uses the fixed time step, not the length of the frame, so each call moves the scale
    // equally. With a speed of 0.25 and a fixed step of 0.02 s that is 0.005, and going from 1.0
    // to 0.5 takes 100 calls.
    resolutionScale = DynamicResolution::NextScale(resolutionScale, averageFps, SaveSystem::RefreshRate,
                                                   scaleIncrementSpeed, platform::Time::fixedDeltaTime,
                                                   minResolutionScale, maxResolutionScale);
    DynamicResolution::Target(resolutionScale, SaveSystem::ResX, inverseAspectRatio, currWidth, currHeight);
}

void DynamicResolutionController::SetResolution() {
    // A base of nothing (or a scale that gives nothing) has no size to ask for.
    if (currWidth > 0 && currHeight > 0) platform::Display::SetResolution(currWidth, currHeight, true);
    RefreshText();
}

void DynamicResolutionController::RefreshText() {
    platform::Text* text = screenText.get();
    if (!text) return;
    // The resolution shown is the one Display reports, not currWidth x currHeight, so it can
    // differ from the size just computed.
    text->SetText(DynamicResolution::DiagnosticText(resolutionScale, platform::Display::screenWidth(),
                                                    platform::Display::screenHeight(), SaveSystem::ResX,
                                                    SaveSystem::ResY, SaveSystem::RefreshRate, averageFps));
}

void DynamicResolutionController::Update() {
    // These tests guard only the automatic path: a button handler that calls ComputeResolution
    // takes its sample regardless.
    if (duplicate_ || !computeEachFrame || followsRest_) return;
    ComputeResolution();
    SetResolution();
}

// Runs after this frame's Update, so the flag concerns the next one. It is kept up to date even
// while computeEachFrame is off, ready for the switch being turned on.
void DynamicResolutionController::LateUpdate() {
    // Without a demand for the next frame the loop may rest before it: that frame is not a sample.
    followsRest_ = !platform::FrameDemand::keepRunningRequested();
}

void DynamicResolutionController::OnDisable() {
    if (duplicate_) return;
    // Passes the present full-screen state along, unlike SetResolution, so a windowed program
    // stays in its window.
    platform::Display::SetResolution(SaveSystem::ResX, SaveSystem::ResY, platform::Display::fullScreen());
}

void RegisterDynamicResolutionController() {
    ::platform::ComponentRegistry::Add(DynamicResolutionController::Type());
    ::platform::UiHandlerRegistry::AddAll<DynamicResolutionController>({{"ComputeResolution", &DynamicResolutionController::ComputeResolution},
                               {"SetResolution", &DynamicResolutionController::SetResolution}});
    ::platform::GlobalRegistry::Add(ControllerGlobals());
}
