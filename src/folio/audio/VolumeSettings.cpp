#include "folio/audio/VolumeSettings.h"

#include "folio/core/SavedReading.h"

namespace Inkwell::Folio::VolumeSettings {

float EffectTarget(float stateVolume) {
    const SavedReading& s = SavedReading::Current();
    return s.masterVolume * stateVolume * s.effectVolume;
}

float MusicTarget(float musicVolume) { return SavedReading::Current().masterVolume * musicVolume; }

}  // namespace Inkwell::Folio::VolumeSettings
