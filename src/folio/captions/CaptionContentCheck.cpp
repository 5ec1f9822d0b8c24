// A caption's script must name its own states.
#include "folio/captions/Caption.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckCaption(const void* self, platform::CheckContext& check) {
    const auto& c = *static_cast<const Caption*>(self);
    CheckScriptEntries(check, "stateScript", c.stateScript, StateIds(c.states), "states", false);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterCaptionContentCheck() {
    ::platform::ContentChecks::Add("Caption", CheckCaption);
}
