/*
 * Exposes the four border widths to reflection through one table, built on first use and then
 * reused.
 */
#include "folio/render/Border.h"

namespace Inkwell::Folio {

const platform::FieldTable& Border::Fields() {
    static const platform::FieldTable table("Border", {
        {"top", &Border::top},
        {"right", &Border::right},
        {"bottom", &Border::bottom},
        {"left", &Border::left},
    });
    return table;
}

}  // namespace Inkwell::Folio
