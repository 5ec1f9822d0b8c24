/*
 * Looks up and edits an instrument's states by position, with the shared FolioCore::targetStep as
 * the index. Inserting or deleting shifts every later state by one step.
 */
#include "folio/audio/Instrument.h"

#include <algorithm>

#include "folio/core/FolioCore.h"
#include "platform/audio/AudioSource.h"

namespace Inkwell::Folio {

const platform::FieldTable& Instrument::Fields() {
    static const platform::FieldTable table("Instrument", {
        {"name", &Instrument::name},
        {"doesLoop", &Instrument::doesLoop},
        {"clip", &Instrument::clip},
        {"states", &Instrument::states},
        {"source", &Instrument::source, platform::FieldRole::Output},
        {"lastPlayedStep", &Instrument::lastPlayedStep, platform::FieldRole::Output},
    });
    return table;
}

// The pointer leads into `states`, so an insert or erase can invalidate it.
InstrumentState* Instrument::GetCurrentState() {
    const int t = FolioCore::targetStep;
    if (t < 0 || t >= static_cast<int>(states.size())) return nullptr;
    return &states[t];
}

// At step 3 of five states, the new one takes the volume of state 2 and goes in at index 3. Only
// the volume is copied; with no state to copy from it stays 0.
void Instrument::InsertState() {
    const int t = FolioCore::targetStep;
    const int from = std::max(0, t - 1);
    InstrumentState fresh;
    if (from < static_cast<int>(states.size())) fresh.volume = states[from].volume;
    // A step beyond the list appends, one before it goes first.
    const int at = std::clamp(t, 0, static_cast<int>(states.size()));
    states.insert(states.begin() + at, fresh);
}

void Instrument::DeleteCurrentState() { DeleteState(FolioCore::targetStep); }

void Instrument::DeleteState(int index) {
    if (index < 0 || index >= static_cast<int>(states.size())) return;
    states.erase(states.begin() + index);
}

}  // namespace Inkwell::Folio
