#include "folio/render/PanelBorderController.h"

#include "folio/panels/Panel.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"

namespace Inkwell::Folio {

const platform::ComponentType& PanelBorderController::Type() {
    static const auto type = platform::ComponentType::Of<PanelBorderController>("PanelBorderController", {
        {"panels", &PanelBorderController::panels},
        {"trigger", &PanelBorderController::trigger},
        {"triggerFindAll", &PanelBorderController::triggerFindAll},
        {"_BorderColor", &PanelBorderController::_BorderColor},
        {"_BorderSize", &PanelBorderController::_BorderSize},
    });
    return type;
}
PLATFORM_REGISTER_COMPONENT(PanelBorderController);

void PanelBorderController::FindTargets() {
    panels.clear();
    if (platform::Scene* scene = object().scene())
        for (Panel* p : scene->FindComponents<Panel>()) panels.emplace_back(p);
}

void PanelBorderController::UpdateChanges() {
    for (auto& ref : panels)
        if (Panel* p = ref.get())
            for (FrameState& f : p->frameStates) {
                f.borderColor = _BorderColor;
                f.borderSize = _BorderSize;
            }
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
