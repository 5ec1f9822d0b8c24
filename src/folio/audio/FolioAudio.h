#pragma once
// How the comic starts and fades its voices. Every voice is an object of its own under the one that
// plays it, so it goes with its scene; one-shot voices also release themselves a second after their clip.
#include "platform/audio/AudioClipRef.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {
class AudioSource;
class Object;
}  // namespace platform

namespace Inkwell::Folio {

enum class Fade { In = 0, Out = 1 };
PLATFORM_ENUM(Fade, {"In", Fade::In}, {"Out", Fade::Out})

class FolioAudio {
public:
    FolioAudio() = delete;

    // Every new voice starts this quiet, just above the level at which the players stop it, and is
    // faded from there.
    static constexpr float kStartVolume = 0.011f;
    // Delays are given in samples of a 44.1 kHz clip.
    static constexpr double kDelayRate = 44100.0;

    // A voice object named after the clip plus a random number, child of `parent` at its position,
    // playing `clip` after samplesToGo / 44100 s from startSample; released delay + length + 1 s later.
    // `volume` is not applied. Null without a clip or a scene to put the voice in.
    static platform::AudioSource* PlayClip(const platform::AudioClipRef& clip, platform::Object* parent, float pitch,
                                           float volume, int startSample, int samplesToGo);
    // The same set-up, looping, starting at once, never released by itself.
    static platform::AudioSource* PlayLoopingClip(const platform::AudioClipRef& clip, platform::Object* parent,
                                                  float volume);
    static void SetAudioVolume(platform::AudioSource* voice, float volume);
    // Stops a voice; a looping one never releases itself, so its object goes now (the next start makes a
    // fresh one).
    static void StopVoice(platform::AudioSource& voice);
    // Timed routines for a component to run: from the voice's volume to `volume` over `time` seconds of
    // scaled time; and from silence to full (In) or full to silence and stopped (Out).
    static platform::Routine FadeAudioTo(platform::Ref<platform::AudioSource> voice, float time, float volume);
    static platform::Routine FadeAudio(platform::Ref<platform::AudioSource> voice, float time, Fade fade);

private:
    static platform::AudioSource* MakeVoice(const platform::AudioClipRef& clip, platform::Object* parent,
                                            float pitch);
    static platform::Routine Ramp(platform::Ref<platform::AudioSource> voice, float time, float from, float to,
                                  bool stopAtEnd);
};

}  // namespace Inkwell::Folio
