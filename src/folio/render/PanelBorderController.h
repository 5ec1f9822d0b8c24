#pragma once
// Authoring tool: raising `trigger` gives every frame state of every panel the same border colour and
// size. Raising `triggerFindAll` collects the scene's panels again first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class Panel;

class PanelBorderController : public platform::Component {
    PLATFORM_COMPONENT(PanelBorderController)
public:
    std::vector<platform::Ref<Panel>> panels;
    bool trigger = false;
    bool triggerFindAll = false;
    platform::Color _BorderColor{1, 1, 1, 1};
    int _BorderSize = 2;

    // Every panel of the scene.
    void FindTargets();
    void UpdateChanges();

    void Start() override;
    void Update() override;
};

}  // namespace Inkwell::Folio
