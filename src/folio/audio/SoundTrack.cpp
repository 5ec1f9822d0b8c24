#include "folio/audio/SoundTrack.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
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

constexpr float kGoneBelow = 0.1f;
}  // namespace

void SoundTrack::changeVolume(float volume) {
    if (platform::AudioSource* a = audioSource.get()) a->SetVolume(volume);
}

void SoundTrack::Awake() {
    platform::DontDestroyOnLoad(&object());
    if (SoundTrack* live = instance.get(); live && live != this) {
        platform::Destroy(&object());
        return;
    }
    instance.reset(this);
}

void SoundTrack::Update() {
    if (!IsGameStarting) return;
    platform::AudioSource* a = audioSource.get();
    float volume = a ? a->volume : 0;
    volume += (0 - volume) * platform::Time::unscaledDeltaTime;
    if (a) a->SetVolume(volume);
    if (volume <= kGoneBelow)
        platform::Destroy(&object());
    else
        platform::FrameDemand::KeepRunning();
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterSoundTrack() {
    ::platform::ComponentRegistry::Add(SoundTrack::Type());
    ::platform::GlobalRegistry::Add(SoundTrackGlobals());
}
