/*
 * Keeps the reading position in process-wide statics and moves it. Each step operation writes
 * targetStep first and then announces the change through the current event manager, while
 * interpolatedStep is set separately and announces nothing. Start binds the references to
 * components on its own object, and Update fills in scene, renderer and menu again when they are
 * empty; the event manager is bound in Start alone.
 */
#include "folio/core/FolioCore.h"

#include <algorithm>

#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/core/PageHandler.h"
#include "folio/core/SceneReload.h"
#include "folio/menu/FolioThumbnailMenu.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Device.h"
#include "platform/system/Prefs.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

// Every field is process-wide; the trace watches them through the "FolioCore" record.
const platform::ComponentType& FolioCore::Type() {
    static const auto type = platform::ComponentType::Of<FolioCore>("FolioCore", {});
    return type;
}

namespace {
const platform::FieldTable& FolioCoreGlobals() {
    static const platform::FieldTable table("FolioCore", {
        {"targetStep", &FolioCore::targetStep},
        {"lastChangeDirection", &FolioCore::lastChangeDirection},
        {"interpolatedStep", &FolioCore::interpolatedStep},
        {"passiveInputType", &FolioCore::passiveInputType},
        {"resolutionScale", &FolioCore::resolutionScale},
        {"folioRenderer", &FolioCore::folioRenderer},
        {"scene", &FolioCore::scene},
        {"menu", &FolioCore::menu},
        {"lastPlayedStep", &FolioCore::lastPlayedStep},
        {"eventManager", &FolioCore::eventManager},
    });
    return table;
}

// Subscribers are kept process-wide but reached through the hub instance, so with no live hub a
// change passes unheard. Callers have already stored the new step, so a handler reading targetStep
// sees it.
void Announce(int oldStep, int newStep) {
    if (FolioEventManager* hub = FolioCore::eventManager.get()) hub->HandleTargetStepChanged(oldStep, newStep);
}
}  // namespace

// Without a scene driver there is no step count: the steps are then bounded below only, as the
// controller's easing does when no scene exists.

void FolioCore::IncrementStep(bool ignoreStepCount) {
    // Cleared even when the step is then refused at the end of the chapter.
    lastPlayedStep = -1;
    FolioScene* s = scene.get();
    // With a stepCount of 10 the last step is 9, so a call at 9 changes and announces nothing
    // unless the count is ignored.
    if (!ignoreStepCount && s && targetStep >= s->stepCount - 1) return;
    ++targetStep;
    lastChangeDirection = LastChangeDirection::forward;
    // Pages are told before the subscribers are.
    if (PageHandler* pages = PageHandler::_handler.get()) pages->IncrementingTimelineIndex(targetStep);
    Announce(targetStep - 1, targetStep);
}

void FolioCore::DecrementStep(bool ignoreStepCount) {
    lastPlayedStep = -1;
    if (!ignoreStepCount && targetStep <= 0) return;
    --targetStep;
    lastChangeDirection = LastChangeDirection::backward;
    if (PageHandler* pages = PageHandler::_handler.get()) pages->DecrementingTimelineIndex(targetStep);
    Announce(targetStep + 1, targetStep);
}

// Unlike DecrementStep, this leaves lastPlayedStep, the direction and the page handler alone, and
// it announces even when the reader already stands on step 0.
void FolioCore::GoToFirstStep() {
    const int old = targetStep;
    targetStep = 0;
    Announce(old, targetStep);
}

void FolioCore::GoToLastStep() {
    FolioScene* s = scene.get();
    if (!s) return;  // no chapter, no last step
    const int old = targetStep;
    targetStep = s->stepCount - 1;
    Announce(old, targetStep);
}

void FolioCore::SetTargetStep(int v) {
    const int old = targetStep;
    // With a stepCount of 10, -3 becomes 0 and 12 becomes 9. The announcement carries the bounded
    // value, and is made even if nothing moved.
    int t = std::max(0, v);
    if (FolioScene* s = scene.get()) t = std::min(s->stepCount - 1, t);
    targetStep = t;
    Announce(old, targetStep);
}

void FolioCore::SetInterpolatedStep(float v) {
    float t = std::max(0.0f, v);
    if (FolioScene* s = scene.get()) t = std::min(static_cast<float>(s->stepCount - 1), t);
    // Compared after bounding, so a request past the end while already standing there asks for no
    // redraw.
    if (t != interpolatedStep) platform::FrameDemand::Redraw();  // a jump, not a glide
    interpolatedStep = t;
}

void FolioCore::CalculateResolutionScale() {
    FolioRenderer* r = folioRenderer.get();
    if (!r) return;
    const float w = r->screenRect.width / r->referenceScreenSize.x;
    const float h = r->screenRect.height / r->referenceScreenSize.y;
    const float t = std::clamp(r->matchWidthHeight, 0.0f, 1.0f);
    // Blends the width and height ratios linearly, then halves the result: ratios of 2 and 1 with
    // a match of 0.5 give 0.5 * 1.5 = 0.75.
    resolutionScale = 0.5f * (w + (h - w) * t);
}

// Assigns directly, so nobody hears of the change; the event manager's subscriptions live
// elsewhere and survive.
void FolioCore::ResetState() {
    targetStep = 0;
    lastChangeDirection = LastChangeDirection::forward;
    interpolatedStep = 0.0f;
    passiveInputType = PassiveInputType::Mouse;
    resolutionScale = 0.5f;
    folioRenderer.reset();
    scene.reset();
    menu.reset();
    lastPlayedStep = -1;
    eventManager.reset();
}

void FolioCore::Start() {
    passiveInputType = platform::Device::type() == platform::DeviceType::Desktop ? PassiveInputType::Mouse
                                                                                  : PassiveInputType::Accelerometer;
    platform::Object& self = object();
    // Bound before anything below, since the scale reads the renderer and the step setters need
    // the scene for their upper bound and the hub to announce.
    folioRenderer.reset(self.GetComponent<FolioRenderer>());
    eventManager.reset(self.GetComponent<FolioEventManager>());
    menu.reset(self.GetComponent<FolioThumbnailMenu>());
    scene.reset(self.GetComponent<FolioScene>());

    if (FolioRenderer* r = folioRenderer.get()) {
        r->CalculateScreenRect();
        CalculateResolutionScale();
    }

    // A scene reloaded in place keeps the reader where they were, whichever way they came in.
    if (!SceneReload::ResumingActiveScene() &&
        platform::Prefs::GetString("SceneChangeDirection", "Forward") == "Backward") {
        // Came back from the following chapter: stand on the last step.
        if (FolioScene* s = scene.get()) {
            // Setting both positions to the same step leaves no glide to play: with 10 steps they
            // become 9.0 and 9.
            SetInterpolatedStep(static_cast<float>(s->stepCount - 1));
            SetTargetStep(static_cast<int>(interpolatedStep));
        }
    }
}

void FolioCore::Update() {
    LookUpMissing(object());
    // Recomputed each frame, so changes to the renderer's rectangle, reference size or match value
    // take effect without a notification.
    CalculateResolutionScale();
}

void FolioCore::LookUpMissing(platform::Object& on) {
    if (!scene) scene.reset(on.GetComponent<FolioScene>());
    if (!folioRenderer) folioRenderer.reset(on.GetComponent<FolioRenderer>());
    if (!menu) menu.reset(on.GetComponent<FolioThumbnailMenu>());
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioCore() {
    ::platform::ComponentRegistry::Add(FolioCore::Type());
    ::platform::GlobalRegistry::Add(FolioCoreGlobals());
}
