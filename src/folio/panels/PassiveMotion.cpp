#include "folio/panels/PassiveMotion.h"

#include <algorithm>
#include <cmath>

#include "folio/core/ReaderMotion.h"
#include "folio/input/FolioController.h"
#include "folio/panels/Panel.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

namespace Inkwell::Folio {

using platform::Vector3;

float PassiveMotionState::GetOutput(float i) const {
    float u = 0;
    if (inputMinimumVal != inputMaximumVal) {
        u = (i - inputMinimumVal) / (inputMaximumVal - inputMinimumVal);
        // NaN fails every comparison: send it to the bottom of the range like an empty one.
        u = u >= 0 ? (u <= 1 ? u : 1.0f) : 0.0f;
    }
    return outputMinimumVal + (outputMaximumVal - outputMinimumVal) * u;
}

float PassiveMotionValue(const PassiveMotionState& state, float horizontalTilt, float verticalTilt) {
    switch (state.input) {
        case PassiveMotionControllerInput::HorizontalTilt: return state.GetOutput(horizontalTilt);
        case PassiveMotionControllerInput::VerticalTilt: return state.GetOutput(verticalTilt);
    }
    return 0;
}

PassiveMotionOffset PassiveMotionContribution(const PassiveMotionState& state, float horizontalTilt,
                                              float verticalTilt) {
    PassiveMotionOffset out;
    const int axis = static_cast<int>(state.outputProperty);
    if (axis < 0 || axis > 2) return out;
    const float v = PassiveMotionValue(state, horizontalTilt, verticalTilt);
    switch (state.output) {
        case PassiveMotionOutputType::Position: out.translation[axis] = v; break;
        case PassiveMotionOutputType::Rotation: out.rotation[axis] = v; break;
    }
    return out;
}

PassiveMotionOffset BlendPassiveMotion(const PassiveMotionOffset& a, const PassiveMotionOffset& b, float t) {
    return {platform::Lerp(a.translation, b.translation, t), platform::Lerp(a.rotation, b.rotation, t)};
}

void EasePassiveMotion(Vector3& translation, Vector3& rotation, const PassiveMotionOffset& target, float frameTime) {
    const float f = platform::Clamp01(frameTime * 10.0f);
    const Vector3 t0 = translation, r0 = rotation;
    translation += (target.translation - translation) * f;
    rotation += (target.rotation - rotation) * f;
    // Settled once what is left is far below a pixel (a world unit is some hundred pixels on screen):
    // then the picture rests, though the offsets still creep on.
    constexpr float kSettled = 1e-5f;
    const bool moved = translation != t0 || rotation != r0;
    const Vector3 dt = glm::abs(target.translation - translation), dr = glm::abs(target.rotation - rotation);
    if (moved && std::max({dt.x, dt.y, dt.z, dr.x, dr.y, dr.z}) > kSettled) platform::FrameDemand::Animate();
}

void RestPassiveMotion(Vector3& translation, Vector3& rotation, const PassiveMotionOffset& target) {
    // Moved only where the pose of a beat (or a glide between beats) moves it; that frame is drawn already.
    translation = target.translation;
    rotation = target.rotation;
}

namespace {

// The last search of a scene that found no controller. Every panel of that scene skips the search for the
// rest of the frame; the next frame searches again. The scene's first root tells a scene apart from a
// later one at the same address (its Ref reads none once the old scene is gone).
struct ControllerMiss {
    long frame = 0;
    const platform::Scene* scene = nullptr;
    platform::Ref<const platform::Object> firstRoot;

    static const platform::Object* FirstRoot(const platform::Scene& s) {
        return s.roots().empty() ? nullptr : s.roots().front().get();
    }
    bool Covers(const platform::Scene& s) const {
        return scene == &s && frame == platform::Time::frameCount && firstRoot && firstRoot.get() == FirstRoot(s);
    }
    void Remember(const platform::Scene& s) {
        scene = &s;
        frame = platform::Time::frameCount;
        firstRoot.reset(FirstRoot(s));
    }
};
ControllerMiss lastMiss;

}  // namespace

FolioController* FindPassiveMotionController(platform::Ref<FolioController>& controller, const platform::Object& on) {
    if (controller) return controller.get();
    const platform::Scene* scene = on.scene();
    if (!scene) {
        controller.reset(platform::SceneManager::FindObjectOfType<FolioController>());
    } else if (!lastMiss.Covers(*scene)) {
        controller.reset(scene->FindComponent<FolioController>());
        if (!controller) lastMiss.Remember(*scene);
    }
    return controller.get();
}

void CalculatePassiveMotion(Panel& panel, PanelComponent pc) {
    FolioController* input = FindPassiveMotionController(panel.controller, panel.object());
    Vector3* translation = nullptr;
    Vector3* rotation = nullptr;
    if (!PassiveMotionVectors(panel, pc, translation, rotation)) return;
    const bool horizontal = pc == PanelComponent::PanelPassiveMotionH;
    const PassiveMotionState* a = horizontal ? panel.passiveMotionHStateA : panel.passiveMotionVStateA;
    const PassiveMotionState* b = horizontal ? panel.passiveMotionHStateB : panel.passiveMotionVStateB;
    // Without a controller there are no tilts to follow: the offsets stay where they are.
    if (!a || !b || !input) return;
    const bool drifts = ReaderMotion::Keeps(panel.essentialMotion);
    const float h = drifts ? input->horizontalTilt : 0.0f, v = drifts ? input->verticalTilt : 0.0f;
    const PassiveMotionOffset target =
        BlendPassiveMotion(PassiveMotionContribution(*a, h, v), PassiveMotionContribution(*b, h, v), panel.progress);
    if (drifts)
        EasePassiveMotion(*translation, *rotation, target, platform::Time::deltaTime);
    else
        RestPassiveMotion(*translation, *rotation, target);
}

}  // namespace Inkwell::Folio
