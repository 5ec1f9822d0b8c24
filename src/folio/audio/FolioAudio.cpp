/*
 * Starts each voice as a new scene object and moves its volume over time. PlayClip and
 * PlayLoopingClip both take their voice from MakeVoice and differ in how it starts and whether its
 * release is scheduled. FadeAudioTo and FadeAudio only settle the two end volumes, then hand them
 * to Ramp, which works frame by frame. The play calls leave a voice at kStartVolume, so the caller
 * has to raise it.
 */
#include "folio/audio/FolioAudio.h"

#include <cmath>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace Inkwell::Folio {

using platform::AudioSource;

namespace {
std::string RandomText() {
    std::ostringstream s;
    s.precision(7);
    s << platform::Random::value();
    return s.str();
}

// A fade time that is not a positive number makes the fade a jump.
float FadeTime(float time) {
    // NaN compares false with everything, so `time < 0` alone would let it through.
    if (std::isnan(time) || time < 0) {
        platform::Log::Warning("audio: a fade time must be 0 or more seconds; fading at once");
        return 0;
    }
    return time;
}
}  // namespace

AudioSource* FolioAudio::MakeVoice(const platform::AudioClipRef& clip, platform::Object* parent, float pitch) {
    if (!clip) return nullptr;
    platform::Scene* scene = parent ? parent->scene() : platform::SceneManager::ActiveScene();
    if (!scene) return nullptr;
    platform::Object* o = scene->CreateObject(clip->name() + RandomText(), parent);
    if (parent) o->transform.SetPosition(parent->transform.position());
    auto* voice = o->AddComponent<AudioSource>();
    voice->SetClip(clip);
    voice->SetPitch(pitch);
    voice->SetVolume(kStartVolume);
    voice->priority = 1;
    return voice;
}

AudioSource* FolioAudio::PlayClip(const platform::AudioClipRef& clip, platform::Object* parent, float pitch,
                                  float /*volume*/, int startSample, int samplesToGo) {
    AudioSource* voice = MakeVoice(clip, parent, pitch);
    if (!voice) return nullptr;
    voice->timeSamples = startSample;
    // With samplesToGo 22050 the delay is 0.5 s, and a 2 s clip is then released after 3.5 s. A
    // negative count starts at once.
    const double delay = std::max(0, samplesToGo) / kDelayRate;
    voice->PlayDelayed(delay);
    voice->DestroyAfter(delay + clip->length() + 1.0);
    return voice;
}

AudioSource* FolioAudio::PlayLoopingClip(const platform::AudioClipRef& clip, platform::Object* parent,
                                         float /*volume*/) {
    AudioSource* voice = MakeVoice(clip, parent, 1);
    if (!voice) return nullptr;
    voice->loop = true;
    voice->Play();
    return voice;
}

void FolioAudio::SetAudioVolume(AudioSource* voice, float volume) {
    if (voice) voice->SetVolume(volume);
}

void FolioAudio::StopVoice(AudioSource& voice) {
    voice.Stop();
    // A one-shot voice is left to the release PlayClip scheduled.
    if (voice.loop) platform::Destroy(&voice.object());
}

platform::Routine FolioAudio::Ramp(platform::Ref<AudioSource> voice, float time, float from, float to,
                                   bool stopAtEnd) {
    co_await platform::OffStage{};  // a volume: nothing on screen changes
    float progress = 0;
    // The last pass overshoots 1 and the clamp lands it on `to`: 2 s at 0.5 s a frame gives 0.25,
    // 0.5, 0.75, 1, then 1.25. A time of 0 jumps to 2, so one pass sets `to`.
    while (progress <= 1) {
        // The voice may be destroyed between frames, so it is looked up again after each wait.
        AudioSource* v = voice.get();
        if (!v) co_return;
        progress = time > 0 ? progress + platform::Time::deltaTime / time : 2.0f;
        v->SetVolume(from + (to - from) * platform::Clamp01(progress));
        platform::FrameDemand::KeepRunning();
        co_await platform::NextFrame();
    }
    if (stopAtEnd)
        if (AudioSource* v = voice.get()) v->Stop();
}

platform::Routine FolioAudio::FadeAudioTo(platform::Ref<AudioSource> voice, float time, float volume) {
    // Read at the call, before `voice` is moved into Ramp; a null voice ends the routine on its
    // first pass.
    const float start = voice ? voice->volume : 0;
    const float target = platform::Audio::SanitizeVolume(volume);
    if (target != volume) platform::Log::Warning("audio: a fade must end between 0 and 1; ending at the nearest");
    return Ramp(std::move(voice), FadeTime(time), start, target, false);
}

platform::Routine FolioAudio::FadeAudio(platform::Ref<AudioSource> voice, float time, Fade fade) {
    const bool in = fade == Fade::In;
    return Ramp(std::move(voice), FadeTime(time), in ? 0.0f : 1.0f, in ? 1.0f : 0.0f, !in);
}

}  // namespace Inkwell::Folio
