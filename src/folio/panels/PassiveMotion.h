#pragma once
// Passive motion of a panel camera: eases the panel's passive-motion vectors toward the blend of the
// passive-motion states its per-frame update chose (PanelPassiveMotionH: passiveMotionHStateA/B into the
// H vectors; PanelPassiveMotionV: passiveMotionVStateA/B into the V vectors). Looks up the scene's
// reader-input controller into `panel.controller` when missing. Other selectors, or a missing state,
// leave the vectors as they are.
#include "folio/panels/PanelComponent.h"

namespace Inkwell::Folio {

class Panel;

void CalculatePassiveMotion(Panel& panel, PanelComponent pc);

}  // namespace Inkwell::Folio
