// An artwork's script must name its own states.
#include "folio/artwork/Artwork.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckArtwork(const void* self, platform::CheckContext& check) {
    const auto& a = *static_cast<const Artwork*>(self);
    CheckScriptEntries(check, "stateScript", a.stateScript, StateIds(a.states), "states", false);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterArtworkContentCheck() {
    ::platform::ContentChecks::Add("Artwork", CheckArtwork);
}
