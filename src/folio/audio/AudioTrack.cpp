#include "folio/audio/AudioTrack.h"

#include <algorithm>
#include <cmath>

#include "folio/audio/FolioAudio.h"
#include "folio/audio/VolumeSettings.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/FolioCore.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& AudioTrack::Type() {
    static const auto type = platform::ComponentType::Of<AudioTrack>("AudioTrack", {
        {"states", &AudioTrack::states},
        {"startIndex", &AudioTrack::startIndex},
        {"stateScript", &AudioTrack::stateScript},
        {"scriptIndex", &AudioTrack::scriptIndex, platform::FieldRole::Output},
        {"crossfade", &AudioTrack::crossfade, platform::FieldRole::Output},
        {"scriptStateIndices", &AudioTrack::scriptStateIndices},
        {"isEditingStates", &AudioTrack::isEditingStates},
        {"isEditingScript", &AudioTrack::isEditingScript},
        {"progress", &AudioTrack::progress, platform::FieldRole::Output},
        {"stateCounter", &AudioTrack::stateCounter},
        {"fadeTime", &AudioTrack::fadeTime},
        {"trackName", &AudioTrack::trackName},
        {"doesLoop", &AudioTrack::doesLoop},
        {"loopClip", &AudioTrack::loopClip},
        {"clip", &AudioTrack::clip},
        {"source", &AudioTrack::source, platform::FieldRole::Output},
        {"fadeFactor", &AudioTrack::fadeFactor, platform::FieldRole::Output},
        {"minTimelineIndex", &AudioTrack::minTimelineIndex, platform::FieldRole::Output},
        {"maxTimelineIndex", &AudioTrack::maxTimelineIndex, platform::FieldRole::Output},
        {"alreadyPlayed", &AudioTrack::alreadyPlayed, platform::FieldRole::Output},
    });
    return type;
}

namespace {
// The state-script lookups over a track's lists, with a cache that starts empty on every lookup: a
// track resolves each "Hold" afresh.
struct Uncached {
    int priorHold = -1;
    int priorNonHoldIndex = -1;
    StateSlot<InstrumentState> priorNonHold;
};
StateScript<InstrumentState> Script(AudioTrack& t, Uncached& c) {
    return {t.states, t.stateScript, t.scriptIndex, c.priorHold, c.priorNonHoldIndex, c.priorNonHold};
}

constexpr float kStopBelow = 0.01f;
// A fade step closer than this to its aim changes nothing anyone can hear.
constexpr float kSettled = 1e-4f;
}  // namespace

InstrumentState* AudioTrack::GetStateForId(const std::string& id) {
    Uncached c;
    return Script(*this, c).GetStateForId(id);
}
int AudioTrack::GetStateIndexForId(const std::string& id) {
    Uncached c;
    return Script(*this, c).GetStateIndexForId(id);
}
InstrumentState* AudioTrack::GetStateAtScriptIndex(int index, float) {
    Uncached c;
    return Script(*this, c).GetStateAtScriptIndex(index);
}
InstrumentState* AudioTrack::CurrentState() {
    Uncached c;
    return Script(*this, c).CurrentState();
}
InstrumentState* AudioTrack::PreviousState() {
    Uncached c;
    return Script(*this, c).PreviousState();
}
InstrumentState* AudioTrack::NextState() {
    Uncached c;
    return Script(*this, c).NextState();
}

void AudioTrack::Start() {
    // The range runs from the second state's step (the first is the silence before it) to the last's.
    hasRange_ = states.size() >= 2;
    if (!hasRange_) {
        platform::Log::Warning("AudioTrack " + object().path() + ": needs at least two states to have a step range; it stays silent");
        return;
    }
    minTimelineIndex = states[1].instrumentScriptIndex;
    maxTimelineIndex = states.back().instrumentScriptIndex;
    if (!std::isfinite(fadeTime) || fadeTime < 0) {
        platform::Log::Warning("AudioTrack " + object().path() + ": fadeTime must be 0 or more; using 0 (no fading)");
        fadeTime = 0;
    }
}

void AudioTrack::LateUpdate() {
    if (!hasRange_) return;
    const int T = FolioCore::targetStep;
    const float I = FolioCore::interpolatedStep;
    const int min = minTimelineIndex, max = maxTimelineIndex;

    if (alreadyPlayed && (T < min || T >= max))
        alreadyPlayed = false;
    else if (platform::Log::DebugEnabled())
        platform::Log::Debug(std::to_string(T) + "  min: " + std::to_string(min) + "  max: " + std::to_string(max));

    platform::AudioSource* voice = source.get();
    if ((T < min || T > max) && !voice) return;

    // The target step, but never further than one step from where the eased step is now.
    double at = T;
    if (std::isfinite(I)) at = std::clamp(static_cast<double>(T), std::floor(static_cast<double>(I)), std::ceil(static_cast<double>(I)));
    scriptIndex = static_cast<int>(std::clamp(at, -1.0e9, 1.0e9)) - startIndex;

    InstrumentState* state = CurrentState();
    fadeFactor = fadeTime * 0.75f;
    if (!state) return;

    // A voice that rises by its state's attack does so before anything fades or stops it.
    if (rise_.rising() && voice && voice->isPlaying()) {
        if (state->volume > 0) {
            rise_.Step(*voice, Aim(*state), platform::Time::deltaTime);
            return;
        }
        rise_.Cancel();
    }

    if (doesLoop) {
        if (state->volume > 0) {
            if (!voice || !voice->isPlaying()) {
                StartState(*state);
                return;
            }
            FadeStep(*voice, *state);  // a voice at its aim stays there
        } else {
            if (!voice || !voice->isPlaying()) return;
            if (voice->volume < kStopBelow) {
                FolioAudio::StopVoice(*voice);
                return;
            }
            FadeStep(*voice, *state);
        }
        return;
    }
    if (voice && voice->isPlaying()) {
        if (voice->volume < kStopBelow)
            voice->Stop();
        else
            FadeStep(*voice, *state);
    } else if (state->volume > 0 && FolioCore::lastPlayedStep != T) {
        StartState(*state);
    }
}

void AudioTrack::StartState(const InstrumentState& state) {
    if (FolioCore::lastChangeDirection != LastChangeDirection::forward || !clip) return;
    const int T = FolioCore::targetStep;
    if (doesLoop) {
        if (alreadyPlayed) return;
        alreadyPlayed = true;
    } else if (state.instrumentScriptIndex != T) {
        return;
    }
    source.reset(doesLoop && loopClip ? FolioAudio::PlayLoopingClip(clip, &object(), state.volume)
                                      : FolioAudio::PlayClip(clip, &object(), 1, state.volume, 0, 0));
    // A voice starts just above the stop level, unless the settings aim lower: then not one frame of it
    // is heard above what the reader asked for. A state with an attack rises from silence instead.
    rise_.Start(state.attack);
    if (platform::AudioSource* v = source.get()) {
        if (rise_.rising())
            rise_.Step(*v, Aim(state), platform::Time::deltaTime);
        else
            v->SetVolume(std::min(v->volume, Aim(state)));
    }
    FolioCore::lastPlayedStep = T;
    // A bed that loops shows its caption for a reading's time; a sound that ends, for as long as it lasts.
    AccessibleReading::SoundStarted(state, doesLoop && loopClip ? 0.0 : clip->length());
}

float AudioTrack::Aim(const InstrumentState& state) {
    return platform::Audio::SanitizeVolume(VolumeSettings::EffectTarget(state.volume));
}

void AudioTrack::FadeStep(platform::AudioSource& voice, const InstrumentState& state) {
    const float aim = Aim(state);
    // At most the whole gap per frame: a long frame lands on the aim instead of overshooting it.
    const float rate = std::clamp(fadeFactor * platform::Time::deltaTime, 0.0f, 1.0f);
    voice.SetVolume(voice.volume + rate * (aim - voice.volume));
    if (std::fabs(aim - voice.volume) > kSettled) platform::FrameDemand::KeepRunning();
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterAudioTrack() {
    ::platform::ComponentRegistry::Add(AudioTrack::Type());
}
