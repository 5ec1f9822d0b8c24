#pragma once
// Authoring tool: raising `trigger` gives every frame state of every panel the same border colour and
// size, and every artwork layer the material `Mat`. Raising `triggerFindAll` collects the scene's panels
// and artworks again first.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class Artwork;
class Panel;

class PanelBorderController : public platform::Component {
    PLATFORM_COMPONENT(PanelBorderController)
public:
    std::vector<platform::Ref<Panel>> panels;
    std::vector<platform::Ref<Artwork>> artworks;
    bool trigger = false;
    bool triggerFindAll = false;
    platform::Color _BorderColor{1, 1, 1, 1};
    int _BorderSize = 2;
    // The material given to every artwork, named by its shader (one shared material per name); empty
    // leaves the artworks' materials alone.
    std::string Mat;

    // Every panel and every artwork of the scene.
    void FindTargets();
    void UpdateChanges();

    void Start() override;
    void Update() override;
};

}  // namespace Inkwell::Folio
