// An artwork's script must name its own states.
#include "folio/artwork/Artwork.h"
#include "folio/core/StateScriptCheck.h"

namespace Inkwell::Folio {
namespace {

void CheckArtwork(const void* self, platform::CheckContext& check) {
    const auto& a = *static_cast<const Artwork*>(self);
    CheckScriptEntries(check, "stateScript", a.stateScript, StateIds(a.states), "states", false);
}

}  // namespace
PLATFORM_REGISTER_CONTENT_CHECK("Artwork", CheckArtwork);
}  // namespace Inkwell::Folio
