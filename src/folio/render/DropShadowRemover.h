#pragma once
// Authoring tool: raising `trigger` draws every caption on the canvas and gives every caption state the
// balloon colour `_Color` (keeping each state's alpha) and a drop shadow of that colour at
// `DropShadowVector`. Raising `triggerFindAll` collects the scene's captions again first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class Caption;

class DropShadowRemover : public platform::Component {
    PLATFORM_COMPONENT(DropShadowRemover)
public:
    std::vector<platform::Ref<Caption>> Captions;
    bool trigger = false;
    bool triggerFindAll = false;
    platform::Color _Color{1, 1, 1, 1};
    platform::Vector2 DropShadowVector{0, 0};

    // Every caption of the scene.
    void FindTargets();
    void UpdateCaptions();

    void Start() override;
    void Update() override;
};

}  // namespace Inkwell::Folio
