#include "folio/audio/FolioSequencer.h"

#include <algorithm>
#include <cmath>

#include "folio/audio/FolioAudio.h"
#include "folio/audio/VolumeSettings.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/FolioCore.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameDemand.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::FieldTable& GlobalTimeline::Fields() {
    static const platform::FieldTable table("GlobalTimeline", {{"step", &GlobalTimeline::step}});
    return table;
}

const platform::ComponentType& FolioSequencer::Type() {
    static const auto type = platform::ComponentType::Of<FolioSequencer>("FolioSequencer", {
        {"globalTimeline", &FolioSequencer::globalTimeline, platform::FieldRole::Output},
        {"instruments", &FolioSequencer::instruments},
        {"instrumentIndex", &FolioSequencer::instrumentIndex},
        {"stateCounter", &FolioSequencer::stateCounter},
        {"keyedInstruments", &FolioSequencer::keyedInstruments},
    });
    return type;
}

namespace {
constexpr float kStopBelow = 0.001f;

void FadeToward(platform::AudioSource& voice, float aim) {
    const float v = voice.volume;
    voice.SetVolume(v + (aim - v) * platform::Clamp01(2 * platform::Time::deltaTime));
    if (std::fabs(aim - voice.volume) > 1e-4f) platform::FrameDemand::KeepRunning();
}
}  // namespace

void FolioSequencer::InsertStateForAllInstruments() {
    for (Instrument& i : instruments) i.InsertState();
}

void FolioSequencer::DeleteCurrentStateOfAllInstruments() {
    for (Instrument& i : instruments) i.DeleteCurrentState();
}

void FolioSequencer::Update() {
    const int T = FolioCore::targetStep;
    globalTimeline.step = static_cast<float>(T);
    for (Instrument& instrument : instruments) Follow(instrument, T);
}

void FolioSequencer::Follow(Instrument& instrument, int T) {
    InstrumentState* state = instrument.GetCurrentState();
    if (T != instrument.lastPlayedStep) instrument.lastPlayedStep = -1;
    if (!state || !instrument.clip) return;
    platform::AudioSource* voice = instrument.source.get();
    const bool playing = voice && voice->isPlaying();
    // Instruments are effects: they aim at master x state x effect, like the audio tracks; a state volume
    // beyond 0..1 is played at the nearest.
    const float aim = VolumeSettings::EffectTarget(std::clamp(state->volume, 0.0f, 1.0f));
    // A voice that rises by its state's attack does so before anything fades or stops it.
    if (playing && instrument.rise.rising()) {
        if (state->volume > 0) {
            instrument.rise.Step(*voice, aim, platform::Time::deltaTime);
            return;
        }
        instrument.rise.Cancel();
    }
    if (instrument.doesLoop) {
        if (state->volume > 0) {
            if (!playing)
                StartInstrument(instrument, T, aim, state->attack);
            else if (voice->volume != aim)
                FadeToward(*voice, aim);
        } else if (playing) {
            if (voice->volume < kStopBelow)
                FolioAudio::StopVoice(*voice);
            else
                FadeToward(*voice, 0);
        }
        return;
    }
    // A one-shot voice starts at the start volume like every voice, so it is faded to its state's volume
    // too; left there it would play all but silent.
    if (playing)
        FadeToward(*voice, aim);
    else if (state->volume > 0 && instrument.lastPlayedStep != T)
        StartInstrument(instrument, T, aim, state->attack);
}

void FolioSequencer::StartInstrument(Instrument& instrument, int T, float aim, float attack) {
    platform::AudioSource* voice = instrument.doesLoop
                                       ? FolioAudio::PlayLoopingClip(instrument.clip, &object(), 0)
                                       : FolioAudio::PlayClip(instrument.clip, &object(), 1, 0, 0, 0);
    // It starts just above the stop level, unless the settings aim lower; a state with an attack rises
    // from silence instead.
    instrument.rise.Start(attack);
    if (voice) {
        if (instrument.rise.rising())
            instrument.rise.Step(*voice, aim, platform::Time::deltaTime);
        else
            voice->SetVolume(std::min(voice->volume, aim));
    }
    instrument.source.reset(voice);
    instrument.lastPlayedStep = T;
    if (voice)
        if (const InstrumentState* state = instrument.GetCurrentState())
            AccessibleReading::SoundStarted(*state, instrument.doesLoop ? 0.0 : instrument.clip->length());
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioSequencer() {
    ::platform::ComponentRegistry::Add(FolioSequencer::Type());
}
