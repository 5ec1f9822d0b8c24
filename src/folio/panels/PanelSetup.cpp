/*
 * Fills the caller's camera and effects references at start, then copies each frame's matte and
 * border values into those effects. The effects reference links the two steps: while it is empty,
 * as it can be without the built-in render path, the per-frame copy does nothing.
 */
#include "folio/panels/PanelSetup.h"

#include "folio/panels/HomePosition.h"
#include "folio/render/PanelEffects.h"
#include "folio/render/RenderPath.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace Inkwell::Folio {

void StartPanel(platform::Component& self, HomePositioned& home, platform::Ref<platform::Camera>& camera,
                platform::Ref<PanelEffects>& effects) {
    camera.reset(self.GetComponent<platform::Camera>());
    SeparateHomePosition(self, home);
    if (UsesBuiltinRenderPath()) {
        PanelEffects* own = self.GetComponent<PanelEffects>();
        if (!own) {
            own = self.object().AddComponent<PanelEffects>();
            // Only a newly added component gets the empty border; one already on the object keeps
            // its own until ShareWithEffects sets the size.
            own->border = Border();
        }
        effects.reset(own);
    }
}

void ShareWithEffects(const platform::Ref<PanelEffects>& effects, const platform::Color& matte,
                      const platform::Color& border, float borderSize) {
    if (PanelEffects* e = effects.get()) {
        e->matteColor = matte;
        e->borderColor = border;
        e->border.SetSize(borderSize);
    }
}

}  // namespace Inkwell::Folio
