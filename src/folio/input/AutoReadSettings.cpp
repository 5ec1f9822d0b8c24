#include "folio/input/AutoReadSettings.h"

namespace Inkwell::Folio {
namespace {
AutoReadSettings::Store store_ = nullptr;
}

AutoReadSettings& AutoReadSettings::Current() {
    static AutoReadSettings record;
    return record;
}

void AutoReadSettings::SetStore(Store store) { store_ = store; }

void AutoReadSettings::Changed() {
    // With no store installed, the change lives only in the shared record that Current() returns.
    if (store_) store_(Current());
}

}  // namespace Inkwell::Folio
