#include "folio/audio/VolumeSettings.h"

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
        case platform::MixGroup::Music: return s.masterVolume * s.musicVolume;
        // The reader's voice has no setting of its own yet: it follows the master volume.
        case platform::MixGroup::Speech: return s.masterVolume;
        case platform::MixGroup::None: break;
    }
    return 1;
}
}  // namespace

}  // namespace Inkwell::Folio::VolumeSettings

void Inkwell::Folio::RegisterVolumeSettings() { platform::Audio::SetGroupGains(VolumeSettings::GroupGain); }
