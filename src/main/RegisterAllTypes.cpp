/*
 * Runs three registration functions in a fixed order: platform, then folio, then app.
 */
#include "main/RegisterAllTypes.h"

#include "app/RegisterTypes.h"
#include "folio/RegisterTypes.h"
#include "platform/RegisterTypes.h"

namespace cli {

void RegisterAllTypes() {
    platform::RegisterTypes();
    Inkwell::Folio::RegisterTypes();
    RegisterAppTypes();
}

}  // namespace cli
