/*
 * Repaints captions on demand: Start gathers references to the scene's captions, and Update polls
 * two flags that are raised from outside. Each flag is lowered before its work runs, so one raise
 * gives one pass. The gathered list is a snapshot, so a caption added later is missed until the
 * scene is searched again.
 */
#include "folio/render/DropShadowRemover.h"

#include "folio/captions/Caption.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& DropShadowRemover::Type() {
    static const auto type = platform::ComponentType::Of<DropShadowRemover>("DropShadowRemover", {
        {"Captions", &DropShadowRemover::Captions, platform::FieldRole::Internal},
        {"trigger", &DropShadowRemover::trigger},
        {"triggerFindAll", &DropShadowRemover::triggerFindAll},
        {"_Color", &DropShadowRemover::_Color},
        {"DropShadowVector", &DropShadowRemover::DropShadowVector},
    });
    return type;
}

void DropShadowRemover::FindTargets() {
    Captions.clear();
    if (platform::Scene* scene = object().scene())
        for (Caption* c : scene->FindComponents<Caption>()) Captions.emplace_back(c);
}

void DropShadowRemover::UpdateCaptions() {
    for (auto& ref : Captions) {
        Caption* c = ref.get();
        if (!c) continue;
        c->renderingMethod = RenderingMethod::Canvas;
        for (CaptionState& s : c->states) {
            s.dropShadow = DropShadowVector;
            // Only red, green and blue are replaced: with _Color {1, 0, 0, 1} and a state alpha of
            // 0.4 the text becomes {1, 0, 0, 0.4}, and the shadow below gets the same alpha.
            s.color = {_Color.r, _Color.g, _Color.b, s.color.a};
            s.dropShadowColor = {_Color.r, _Color.g, _Color.b, s.color.a};
        }
    }
}

void DropShadowRemover::Start() { FindTargets(); }

void DropShadowRemover::Update() {
    if (triggerFindAll) {
        triggerFindAll = false;
        FindTargets();
    }
    if (trigger) {
        trigger = false;
        UpdateCaptions();
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterDropShadowRemover() {
    ::platform::ComponentRegistry::Add(DropShadowRemover::Type());
}
