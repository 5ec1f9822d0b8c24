/*
 * Moves a panel whose rounded home x matches another's to the right of the rightmost panel in its
 * scene.
 */
#include "folio/panels/HomePosition.h"

#include <algorithm>
#include <vector>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace Inkwell::Folio {

void SeparateHomePosition(platform::Component& self, HomePositioned& home) {
    platform::Scene* scene = self.object().scene();
    if (!scene) return;
    std::vector<float> rounded;
    // Starting at 0 means that panels at negative x do not pull the new spot left: if the others
    // all stand at -5, a spacing of 100 gives 100.
    float rightmost = 0;
    for (HomePositioned* other : scene->FindComponents<HomePositioned>()) {
        // Without this skip the panel would match its own x.
        if (other == &home) continue;
        const float x = other->HomePosition().x;
        rounded.push_back(platform::Round(x));
        rightmost = std::max(rightmost, x);
    }
    const float mine = platform::Round(home.HomePosition().x);
    // A panel may start before the core has found this scene's driver.
    const FolioScene* driver = FolioCore::scene.get();
    if (!driver) driver = scene->FindComponent<FolioScene>();
    if (driver && std::find(rounded.begin(), rounded.end(), mine) != rounded.end())
        home.HomePosition().x = rightmost + static_cast<float>(driver->homePositionXSpacing);
}

}  // namespace Inkwell::Folio
