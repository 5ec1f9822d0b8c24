/*
 * Binds the content keys `short` and `long` to the members through a table built on first call.
 */
#include "folio/core/StepDescription.h"

namespace Inkwell::Folio {

const platform::FieldTable& StepDescription::Fields() {
    static const platform::FieldTable table("StepDescription", {
        {"short", &StepDescription::shortKey},
        {"long", &StepDescription::longKey},
    });
    return table;
}

}  // namespace Inkwell::Folio
