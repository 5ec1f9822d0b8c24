/*
 * Pairs each content name of a caption state with the member that holds it, so generic field code
 * can reach the members by name.
 */
#include "folio/captions/CaptionState.h"

namespace Inkwell::Folio {

const platform::FieldTable& CaptionState::Fields() {
    // Built once, on the first call, and shared by every state, as the rows hold member pointers
    // rather than values. A new member needs its own row to be found by name.
    static const platform::FieldTable table("CaptionState", {
        {"id", &CaptionState::id},
        {"index", &CaptionState::index},
        {"skin", &CaptionState::skin},
        {"layout", &CaptionState::layout},
        {"offsetUnitsX", &CaptionState::offsetUnitsX},
        {"offsetUnitsY", &CaptionState::offsetUnitsY},
        {"text", &CaptionState::text},
        {"dropShadow", &CaptionState::dropShadow},
        {"dropShadowColor", &CaptionState::dropShadowColor},
        {"tail", &CaptionState::tail},
        {"tailWidth", &CaptionState::tailWidth},
        {"tailHeight", &CaptionState::tailHeight},
        {"tailRotation", &CaptionState::tailRotation},
        {"color", &CaptionState::color},
        {"drawTail", &CaptionState::drawTail},
        {"vertAlign", &CaptionState::vertAlign},
        {"horzAlign", &CaptionState::horzAlign},
        {"cornerRounding", &CaptionState::cornerRounding},
        {"speaker", &CaptionState::speaker},
    });
    return table;
}

}  // namespace Inkwell::Folio
