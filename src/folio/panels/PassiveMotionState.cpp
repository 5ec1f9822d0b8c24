/*
 * Pairs each passive-motion state member with a field name, in one table that every caller shares.
 */
#include "folio/panels/PassiveMotionState.h"

namespace Inkwell::Folio {

const platform::FieldTable& PassiveMotionState::Fields() {
    // A function-local static is built once, on the first call, even if threads race to it, and
    // lasts until program exit, so callers may keep the returned reference.
    static const platform::FieldTable table("PassiveMotionState", {
        {"id", &PassiveMotionState::id},
        {"index", &PassiveMotionState::index},
        {"input", &PassiveMotionState::input},
        {"inputMinimumVal", &PassiveMotionState::inputMinimumVal},
        {"inputMaximumVal", &PassiveMotionState::inputMaximumVal},
        {"output", &PassiveMotionState::output},
        {"outputProperty", &PassiveMotionState::outputProperty},
        {"outputMinimumVal", &PassiveMotionState::outputMinimumVal},
        {"outputMaximumVal", &PassiveMotionState::outputMaximumVal},
        {"multiplierVal", &PassiveMotionState::multiplierVal},
        {"isEditing", &PassiveMotionState::isEditing},
    });
    return table;
}

}  // namespace Inkwell::Folio
