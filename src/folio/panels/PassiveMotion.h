#pragma once
// Passive motion: a panel camera drifting with the reader's pointer or device tilt. A state maps one tilt
// value onto one axis of a camera translation or rotation; the panels ease their offsets toward it.
#include "folio/panels/PanelComponent.h"
#include "folio/panels/PassiveMotionState.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Object;
}

namespace Inkwell::Folio {

class FolioController;
class Panel;
class SimplePanel;

// Eases the panel's passive-motion vectors toward the blend of the passive-motion states its per-frame
// update chose (PanelPassiveMotionH: passiveMotionHStateA/B into the H vectors; PanelPassiveMotionV:
// passiveMotionVStateA/B into the V vectors). Looks up the scene's reader-input controller into
// `panel.controller` when missing. Other selectors, or a missing state, leave the vectors as they are.
void CalculatePassiveMotion(Panel& panel, PanelComponent pc);
// The same with the simple panel's single horizontal or vertical state.
void CalculatePassiveMotion(SimplePanel& panel, PanelComponent pc);

// What one state (or a blend of two) asks of the camera.
struct PassiveMotionOffset {
    platform::Vector3 translation{0, 0, 0};
    platform::Vector3 rotation{0, 0, 0};
};

// The state's value for these tilts: its own input picks which tilt drives it.
float PassiveMotionValue(const PassiveMotionState& state, float horizontalTilt, float verticalTilt);
// The value placed on the state's output axis; every other component is 0.
PassiveMotionOffset PassiveMotionContribution(const PassiveMotionState& state, float horizontalTilt,
                                              float verticalTilt);
// a + (b - a) * t per component, t clamped to [0, 1].
PassiveMotionOffset BlendPassiveMotion(const PassiveMotionOffset& a, const PassiveMotionOffset& b, float t);
// Moves the offsets a frame-time-dependent fraction toward the target: 10 per second, at most all the way.
void EasePassiveMotion(platform::Vector3& translation, platform::Vector3& rotation, const PassiveMotionOffset& target,
                       float frameTime);

// Puts the offsets on the target at once, with no ease: the rest pose (tilts at 0) when the reader's motion
// mode takes the drift away.
void RestPassiveMotion(platform::Vector3& translation, platform::Vector3& rotation, const PassiveMotionOffset& target);

// The reader-input controller of `on`'s scene, looked up when `controller` is empty and kept there. A
// scene found without one is searched at most once a frame (by Time::frameCount), whichever panel asks.
FolioController* FindPassiveMotionController(platform::Ref<FolioController>& controller, const platform::Object& on);

// The offsets a selector eases: the H pair for PanelPassiveMotionH, the V pair for PanelPassiveMotionV;
// false for any other selector.
template <class P>
bool PassiveMotionVectors(P& panel, PanelComponent pc, platform::Vector3*& translation, platform::Vector3*& rotation) {
    if (pc == PanelComponent::PanelPassiveMotionH) {
        translation = &panel.passiveMotionTranslationH;
        rotation = &panel.passiveMotionRotationH;
        return true;
    }
    if (pc == PanelComponent::PanelPassiveMotionV) {
        translation = &panel.passiveMotionTranslationV;
        rotation = &panel.passiveMotionRotationV;
        return true;
    }
    return false;
}

}  // namespace Inkwell::Folio
