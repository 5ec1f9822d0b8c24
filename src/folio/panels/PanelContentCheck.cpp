// A panel's three scripts must name its own states.
#include "folio/core/StateScriptCheck.h"
#include "folio/panels/Panel.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

// The cast is unchecked, so this function must be registered for Panel objects only.
void CheckPanel(const void* self, platform::CheckContext& check) {
    const auto& p = *static_cast<const Panel*>(self);
    CheckScriptEntries(check, "frameStateScript", p.frameStateScript, StateIds(p.frameStates), "frameStates", true);
    CheckScriptEntries(check, "cameraStateScript", p.cameraStateScript, StateIds(p.cameraStates), "cameraStates",
                       false);
    // One script serves both directions, so its entries are checked against the ids of both lists
    // together.
    CheckScriptEntries(check, "passiveMotionStateScript", p.passiveMotionStateScript,
                       StateIds(p.passiveMotionStatesH, p.passiveMotionStatesV),
                       "passiveMotionStatesH or passiveMotionStatesV", false);
}

}  // namespace
}  // namespace Inkwell::Folio

// The name given here is the one Panel::Type uses, and the two must stay the same.
void Inkwell::Folio::RegisterPanelContentCheck() {
    ::platform::ContentChecks::Add("Panel", CheckPanel);
}
