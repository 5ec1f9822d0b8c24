#include "folio/audio/VolumeSettings.h"

#include "folio/audio/SoundTrack.h"

#include "folio/core/SavedReading.h"
#include "platform/audio/Audio.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio::VolumeSettings {

float EffectTarget(float stateVolume) {
    const SavedReading& s = SavedReading::Current();
    return s.masterVolume * stateVolume * s.effectVolume;
}

float MusicTarget(float musicVolume) { return SavedReading::Current().masterVolume * musicVolume; }

namespace {
// Plain audio sources name their group (a scene's ambience, its music): the same factors as above.
float GroupGain(platform::MixGroup group) {
    const SavedReading& s = SavedReading::Current();
    switch (group) {
        case platform::MixGroup::Effects: return s.masterVolume * s.effectVolume;
        // The menu music's slider is heard while it moves, before the panel stores it.
        case platform::MixGroup::Music:
            return s.masterVolume * (SoundTrack::Instance() ? SoundTrack::Instance()->musicVolume() : s.musicVolume);
        // The reader's voice: its own volume (a reading preference) under the master volume.
        case platform::MixGroup::Speech: return s.masterVolume * s.speechVolume;
        case platform::MixGroup::None: break;
    }
    return 1;
}
}  // namespace

}  // namespace Inkwell::Folio::VolumeSettings

void Inkwell::Folio::RegisterVolumeSettings() { platform::Audio::SetGroupGains(VolumeSettings::GroupGain); }
