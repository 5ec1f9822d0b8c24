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
    // Seconds a voice this state starts takes to rise from silence to its volume (0: at once); below 0,
    // the voice starts just above silence and the track's or sequencer's fade brings it up.
    float attack = -1;
    // The locale key of what a reader who cannot hear it reads when a voice this state starts begins
    // ("[gulls cry overhead]"); empty for a state that starts nothing worth a caption.
    std::string soundCaption{};

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
