#pragma once
// One named volume of an audio track or an instrument, keyed at a step.
#include <string>

#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct InstrumentState {
    // The script word that keeps the previous state.
    static inline const std::string HoldCommand = "Hold";

    std::string id = "New state";
    int instrumentScriptIndex = -1;
    float volume = 0;

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
