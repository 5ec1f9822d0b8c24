// An artwork's script must name its own states, and each state must say how large the layer is: a state
// that leaves out `scale` keeps the default [0, 0, 0], which shrinks the layer to nothing.
#include "folio/artwork/Artwork.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckScales(const Artwork& a, platform::CheckContext& check) {
    // Keeping the apparent size sets the scale every frame, whatever the states say.
    if (a.maintainScale) return;
    const platform::ContentNode& list = check.Node("states");
    if (!list.IsSequence()) return;
    for (size_t i = 0; i < a.states.size() && i < list.size(); ++i) {
        const ArtworkState& s = a.states[i];
        if (!list[i].IsMap() || list[i].Find("scale") || s.scale != platform::Vector3(0, 0, 0)) continue;
        check.ItemWarning("states", i,
                          "expected a scale, but state \"" + s.id + "\" has none and keeps [0, 0, 0]: the layer is "
                          "invisible while it is in that state; add `scale: [1, 1, 1]` to the state");
    }
}

void CheckArtwork(const void* self, platform::CheckContext& check) {
    const auto& a = *static_cast<const Artwork*>(self);
    CheckScriptEntries(check, "stateScript", a.stateScript, StateIds(a.states), "states", false);
    CheckScales(a, check);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterArtworkContentCheck() {
    ::platform::ContentChecks::Add("Artwork", CheckArtwork);
}
