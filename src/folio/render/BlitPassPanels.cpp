// Where the pipeline panel pass finds its panels and what it reads from them.
#include "folio/panels/Panel.h"
#include "folio/render/BlitPass.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"

namespace Inkwell::Folio {

void BlitPass::CollectPanels() {
    _panels.clear();
    for (Panel* p : platform::SceneManager::FindObjectsOfType<Panel>()) _panels.emplace_back(p);
    _simplePanels.clear();
}

void BlitPass::CollectPanelOutputs() {
    panelScratch_.clear();
    for (const auto& ref : _panels) {
        PanelOutputs o;
        if (Panel* p = ref.get()) {
            o.camera = p->camera.get();
            o.borderSize = p->borderSize;
            o.borderColor = p->borderColor;
            o.matteColor = p->matteColor;
            o.position = p->transform().position();
            o.frameRect = p->frameRect;
        }
        panelScratch_.push_back(o);
    }
    simpleScratch_.clear();
}

}  // namespace Inkwell::Folio
