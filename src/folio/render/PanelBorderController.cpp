/*
 * Stamps one border style on the panels and one material on the artworks when a flag is raised.
 * Start gathers the targets; Update searches again before it applies, so raising both flags in one
 * frame works on the fresh lists. The values are copied into the targets, so editing the colour or
 * size afterwards changes nothing until `trigger` is raised again.
 */
#include "folio/render/PanelBorderController.h"

#include "folio/artwork/Artwork.h"
#include "folio/panels/Panel.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& PanelBorderController::Type() {
    static const auto type = platform::ComponentType::Of<PanelBorderController>("PanelBorderController", {
        {"panels", &PanelBorderController::panels},
        {"artworks", &PanelBorderController::artworks},
        {"trigger", &PanelBorderController::trigger},
        {"triggerFindAll", &PanelBorderController::triggerFindAll},
        {"_BorderColor", &PanelBorderController::_BorderColor},
        {"_BorderSize", &PanelBorderController::_BorderSize},
        {"Mat", &PanelBorderController::Mat, platform::FieldRole::Internal},
    });
    return type;
}

void PanelBorderController::FindTargets() {
    panels.clear();
    artworks.clear();
    if (platform::Scene* scene = object().scene()) {
        for (Panel* p : scene->FindComponents<Panel>()) panels.emplace_back(p);
        for (Artwork* a : scene->FindComponents<Artwork>()) artworks.emplace_back(a);
    }
}

void PanelBorderController::UpdateChanges() {
    for (auto& ref : panels)
        if (Panel* p = ref.get())
            for (FrameState& f : p->frameStates) {
                f.borderColor = _BorderColor;
                f.borderSize = _BorderSize;
            }
    // Tested only after the panels are done, so an empty name still lets the borders change.
    if (Mat.empty()) return;
    // Fetched once, outside the loop, so the renderers below all get the same material object and
    // a later change to it shows on each of them. An artwork that is gone or has no renderer is
    // skipped.
    const std::shared_ptr<platform::Material> material = platform::Material::Shared(Mat);
    for (auto& ref : artworks)
        if (Artwork* a = ref.get())
            if (platform::Renderer* r = a->GetComponent<platform::Renderer>()) r->SetSharedMaterial(material);
}

void PanelBorderController::Start() { FindTargets(); }

void PanelBorderController::Update() {
    if (triggerFindAll) {
        triggerFindAll = false;
        FindTargets();
    }
    if (trigger) {
        trigger = false;
        UpdateChanges();
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterPanelBorderController() {
    ::platform::ComponentRegistry::Add(PanelBorderController::Type());
}
