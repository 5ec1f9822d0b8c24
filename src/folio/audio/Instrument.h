#pragma once
// One sound of the instrument sequencer: a volume state for every step (element i is step i).
#include <string>
#include <vector>

#include "folio/audio/InstrumentState.h"
#include "folio/audio/VoiceRise.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Fields.h"

namespace platform {
class AudioSource;
}

namespace Inkwell::Folio {

struct Instrument {
    std::string name = "New instrument";
    bool doesLoop = false;
    platform::AudioClipRef clip;
    std::vector<InstrumentState> states;
    platform::Ref<platform::AudioSource> source;  // the voice last started
    int lastPlayedStep = -1;
    VoiceRise rise;  // of the voice in `source`

    // The state of the target step, or null.
    InstrumentState* GetCurrentState();
    // Authoring: a new state at the target step with the volume of the one before it.
    void InsertState();
    void DeleteCurrentState();
    void DeleteState(int index);

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
