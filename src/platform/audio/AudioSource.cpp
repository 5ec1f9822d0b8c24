/*
 * Connects a scene object to the audio service. Awake creates the voice, and until then playing
 * does nothing; Play copies the component's fields to it and starts it. One-shots get voices of
 * their own, remembered here so that disabling or destroying the component stops them too.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& AudioSource::Type() {
    static const auto type = ComponentType::Of<AudioSource>("AudioSource", {
        {"clip", &AudioSource::clip},
        {"volume", &AudioSource::volume},
        {"pitch", &AudioSource::pitch},
        {"loop", &AudioSource::loop},
        {"priority", &AudioSource::priority},
        {"playOnAwake", &AudioSource::playOnAwake},
        {"timeSamples", &AudioSource::timeSamples},
        {"mixGroup", &AudioSource::mixGroup},
    });
    return type;
}

namespace {
// Stream formatting keeps log lines short: 0.5 rather than the 0.500000 of std::to_string.
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

// The voice, the one-shots and playedOnAwake_ are left out on purpose: two components must not
// share a voice, and the copy gets its own in Awake.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      priority(other.priority),
      playOnAwake(other.playOnAwake),
      timeSamples(other.timeSamples),
      mixGroup(other.mixGroup) {}

// OnDestroy clears voice_, so the voice is not destroyed twice when both run.
AudioSource::~AudioSource() {
    if (Voice* v = voice_.get()) Audio::DestroyVoice(v);
}

void AudioSource::SetVolume(float v) {
    const float clean = Audio::SanitizeVolume(v);
    // NaN compares unequal to everything, so it is reported here too.
    if (clean != v) Log::Warning("audio: " + name() + ": volume " + Number(v) + " is outside 0..1; using " + Number(clean));
    volume = clean;
    Push();
}

void AudioSource::SetPitch(float p) {
    const float clean = Audio::SanitizePitch(p);
    if (clean != p) Log::Warning("audio: " + name() + ": pitch " + Number(p) + " cannot be played; using " + Number(clean));
    pitch = clean;
    Push();
}

// Fields written directly reach the voice at the next Push. Clip and start frame are not among
// them: PlayDelayed sets those, so changing them leaves the current sound alone.
void AudioSource::Push() {
    Voice* v = voice_.get();
    if (!v) return;
    v->volume = volume;
    v->pitch = pitch;
    v->loop = loop;
    v->priority = priority;
    v->group = mixGroup;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(double seconds) {
    Voice* v = voice_.get();
    if (!v) return;
    Push();
    v->clip = clip.clip;
    v->startFrame = timeSamples;
    v->Play(seconds);
}

void AudioSource::Stop() {
    if (Voice* v = voice_.get()) v->Stop();
}

bool AudioSource::isPlaying() const {
    const Voice* v = voice_.get();
    return v && v->playing();
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c || !voice_) return;
    // Drops references to voices that are gone, so the list does not grow with every shot.
    std::erase_if(oneShots_, [](const Ref<Voice>& r) { return !r; });
    // The volume is fixed at the start: 0.5 with a scale of 0.5 plays at 0.25, and a later
    // SetVolume does not change it.
    if (Voice* v = Audio::PlayOneShot(c.clip, volume * Audio::SanitizeVolume(volumeScale), priority, object().path())) {
        v->group = mixGroup;
        v->owner.reset(&object());
        oneShots_.emplace_back(v);
    }
}

void AudioSource::DestroyAfter(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // The values go in as parameters, not captures: the coroutine keeps its parameters, while the
    // lambda is gone before the wait ends.
    StartRoutine([](Object* o, double wait) -> Routine {
        co_await WaitSeconds(wait);
        Destroy(o);
    }(&object(), seconds));
}

void AudioSource::Awake() {
    Voice* v = Audio::CreateVoice();
    v->label = object().path();
    v->owner.reset(&object());
    voice_.reset(v);
    // Content sets the fields without checks; going through the setters corrects them and pushes
    // them to the new voice.
    SetVolume(volume);
    SetPitch(pitch);
}

void AudioSource::OnEnable() {
    // Once per component: enabling it again does not restart the sound.
    if (playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    for (auto& r : oneShots_)
        if (Voice* v = r.get()) v->Stop();
}

void AudioSource::OnDestroy() {
    for (auto& r : oneShots_)
        if (Voice* v = r.get()) v->Stop();
    oneShots_.clear();
    if (Voice* v = voice_.get()) Audio::DestroyVoice(v);
    voice_.reset();
}

}  // namespace platform

void platform::RegisterAudioSource() {
    ::platform::ComponentRegistry::Add(AudioSource::Type());
}
