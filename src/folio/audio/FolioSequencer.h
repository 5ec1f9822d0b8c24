#pragma once
// The instrument sequencer: every frame each instrument follows its state for the target step,
// starting its clip where the state has a volume and fading the voice to it.
#include <vector>

#include "folio/audio/Instrument.h"
#include "platform/core/Component.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct GlobalTimeline {
    float step = 0;
    static const platform::FieldTable& Fields();
};

class FolioSequencer : public platform::Component {
    PLATFORM_COMPONENT(FolioSequencer)
public:
    GlobalTimeline globalTimeline;
    std::vector<Instrument> instruments;
    // Authoring values.
    int instrumentIndex = 0;
    int stateCounter = 0;
    std::vector<Instrument> keyedInstruments;

    void InsertStateForAllInstruments();
    void DeleteCurrentStateOfAllInstruments();

    void Update() override;

private:
    void Follow(Instrument& instrument, int step);
    void StartInstrument(Instrument& instrument, int step, float aim, float attack);
};

}  // namespace Inkwell::Folio
