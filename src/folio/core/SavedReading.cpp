/*
 * Keeps the one shared record, built with its defaults on first use.
 */
#include "folio/core/SavedReading.h"

namespace Inkwell::Folio {

SavedReading& SavedReading::Current() {
    static SavedReading record;
    return record;
}

}  // namespace Inkwell::Folio
