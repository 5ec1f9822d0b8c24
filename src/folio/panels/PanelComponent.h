#pragma once
// Which of a panel's state lists, scripts and "Hold" caches a lookup works on.
#include "platform/reflect/ValueTypes.h"

namespace Inkwell::Folio {

enum class PanelComponent {
    PanelFrame = 0,
    PanelCamera = 1,
    PanelPassiveMotion = 2,   // horizontal states, own cache
    PanelPassiveMotionH = 3,  // horizontal states
    PanelPassiveMotionV = 4,  // vertical states
};
PLATFORM_ENUM(PanelComponent, {"PanelFrame", PanelComponent::PanelFrame},
              {"PanelCamera", PanelComponent::PanelCamera},
              {"PanelPassiveMotion", PanelComponent::PanelPassiveMotion},
              {"PanelPassiveMotionH", PanelComponent::PanelPassiveMotionH},
              {"PanelPassiveMotionV", PanelComponent::PanelPassiveMotionV})

}  // namespace Inkwell::Folio
