#include "main/RegisterAllTypes.h"

#include "app/RegisterTypes.h"
#include "folio/RegisterTypes.h"
#include "platform/RegisterTypes.h"

namespace folio {

void RegisterAllTypes() {
    platform::RegisterTypes();
    Inkwell::Folio::RegisterTypes();
    RegisterAppTypes();
}

}  // namespace folio
