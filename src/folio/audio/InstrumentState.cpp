/*
 * Lists the state's fields by name in one table, built on the first call and shared by all states;
 * HoldCommand is not among them.
 */
#include "folio/audio/InstrumentState.h"

namespace Inkwell::Folio {

const platform::FieldTable& InstrumentState::Fields() {
    static const platform::FieldTable table("InstrumentState", {
        {"id", &InstrumentState::id},
        {"instrumentScriptIndex", &InstrumentState::instrumentScriptIndex},
        {"volume", &InstrumentState::volume},
        {"attack", &InstrumentState::attack},
        {"soundCaption", &InstrumentState::soundCaption},
    });
    return table;
}

}  // namespace Inkwell::Folio
