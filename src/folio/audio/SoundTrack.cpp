#include "folio/audio/SoundTrack.h"

#include <algorithm>

#include "folio/audio/VolumeSettings.h"
#include "folio/core/SavedReading.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& SoundTrack::Type() {
    static const auto type = platform::ComponentType::Of<SoundTrack>("SoundTrack", {
        {"IsGameStarting", &SoundTrack::IsGameStarting, platform::FieldRole::Output},
        {"audioSource", &SoundTrack::audioSource},
    });
    return type;
}

namespace {
const platform::FieldTable& SoundTrackGlobals() {
    static const platform::FieldTable table("SoundTrack", {{"instance", &SoundTrack::instance}});
    return table;
}

// Gone once this quiet: stopping it any louder would be heard as a cut.
constexpr float kGoneBelow = 0.001f;
}  // namespace

void SoundTrack::changeVolume(float volume) {
    sliderVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Apply();
}

float SoundTrack::musicVolume() const { return sliderVolume_.value_or(SavedReading::Current().musicVolume); }

void SoundTrack::Apply() {
    // The music is in the Music group, whose gain is the reader's volumes (master x music, this track's
    // slider while it moves): the source keeps only its own fades, so the volume is not applied twice,
    // and the music gives way with its group while the reader's voice speaks.
    if (platform::AudioSource* a = audioSource.get()) {
        a->mixGroup = platform::MixGroup::Music;
        a->SetVolume(inLevel_ * outLevel_);
    }
}

void SoundTrack::Awake() {
    platform::DontDestroyOnLoad(&object());
    if (SoundTrack* live = instance.get(); live && live != this) {
        platform::Destroy(&object());
        return;
    }
    instance.reset(this);
    Apply();
}

void SoundTrack::Update() {
    platform::AudioSource* a = audioSource.get();
    // The music comes in with the picture of the scene it starts in; later fades of the screen leave it.
    inLevel_ = std::max(inLevel_, platform::Audio::sceneLevel());
    if (IsGameStarting) outLevel_ += (0 - outLevel_) * platform::Time::unscaledDeltaTime;
    Apply();
    // What is heard: the source's fades in its group.
    const float volume = a ? a->volume * platform::Audio::groupGain(platform::MixGroup::Music) : 0;
    if (IsGameStarting && volume <= kGoneBelow)
        platform::Destroy(&object());
    else if (IsGameStarting || inLevel_ < 1)
        platform::FrameDemand::KeepRunning();
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterSoundTrack() {
    ::platform::ComponentRegistry::Add(SoundTrack::Type());
    ::platform::GlobalRegistry::Add(SoundTrackGlobals());
}
