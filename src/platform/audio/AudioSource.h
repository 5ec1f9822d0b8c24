#pragma once
// A voice on a scene object: the component content and code play sounds through. It owns one voice of
// the audio service for as long as it lives, so sounds die with their object and their scene.
//   - AudioSource: { clip: audio/theme.ogg, volume: 0.8, loop: true, playOnAwake: true, mixGroup: Music }
#include <string>
#include <vector>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/Voice.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

PLATFORM_ENUM(MixGroup, {"None", MixGroup::None}, {"Effects", MixGroup::Effects}, {"Music", MixGroup::Music})

class AudioSource : public Component {
    PLATFORM_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Content.
    AudioClipRef clip;
    float volume = 1;       // 0..1; other values are clamped (with a log line)
    float pitch = 1;        // playback speed, 1/16..16; 0, negative or NaN give 1 (with a log line)
    bool loop = false;
    int priority = 128;     // 0 is the most important
    bool playOnAwake = false;
    int timeSamples = 0;    // where Play starts, in frames of the clip
    MixGroup mixGroup = MixGroup::None;  // the reader's volume setting it also answers to

    void SetClip(AudioClipRef c) { clip = std::move(c); }
    void SetVolume(float v);
    void SetPitch(float p);
    void Play();
    void PlayDelayed(double seconds);
    void Stop();
    bool isPlaying() const;
    // Plays `c` once at volume x volumeScale beside whatever this source plays; stops with the source.
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1);
    // Destroys this object `seconds` of scaled time from now.
    void DestroyAfter(double seconds);

    // The voice, for the service and tests (null before the object was first active).
    Voice* voice() const { return voice_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Push();
    Ref<Voice> voice_;
    std::vector<Ref<Voice>> oneShots_;
    bool playedOnAwake_ = false;
};

}  // namespace platform
