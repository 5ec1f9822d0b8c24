// Where the pipeline panel pass finds its panels and what it reads from them.
#include "folio/panels/Panel.h"
#include "folio/panels/SimplePanel.h"
#include "folio/render/BlitPass.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"

namespace Inkwell::Folio {

namespace {
template <class P>
BlitPass::PanelOutputs OutputsOf(P* p) {
    BlitPass::PanelOutputs o;
    if (!p) return o;  // destroyed since the pass was built: no camera, no slot
    o.camera = p->camera.get();
    o.borderSize = p->borderSize;
    o.borderColor = p->borderColor;
    o.matteColor = p->matteColor;
    o.position = p->transform().position();
    o.frameRect = p->frameRect;
    return o;
}
}  // namespace

void BlitPass::CollectPanels() {
    _panels.clear();
    for (Panel* p : platform::SceneManager::FindObjectsOfType<Panel>()) _panels.emplace_back(p);
    _simplePanels.clear();
    for (SimplePanel* p : platform::SceneManager::FindObjectsOfType<SimplePanel>()) _simplePanels.emplace_back(p);
}

void BlitPass::CollectPanelOutputs() {
    panelScratch_.clear();
    for (const auto& ref : _panels) panelScratch_.push_back(OutputsOf(ref.get()));
    simpleScratch_.clear();
    for (const auto& ref : _simplePanels) simpleScratch_.push_back(OutputsOf(ref.get()));
}

}  // namespace Inkwell::Folio
