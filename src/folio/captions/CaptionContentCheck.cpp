// A caption's script must name its own states.
#include "folio/captions/Caption.h"
#include "folio/core/StateScriptCheck.h"

namespace Inkwell::Folio {
namespace {

void CheckCaption(const void* self, platform::CheckContext& check) {
    const auto& c = *static_cast<const Caption*>(self);
    CheckScriptEntries(check, "stateScript", c.stateScript, StateIds(c.states), "states", false);
}

}  // namespace
PLATFORM_REGISTER_CONTENT_CHECK("Caption", CheckCaption);
}  // namespace Inkwell::Folio
