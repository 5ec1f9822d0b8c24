#include "folio/audio/VolumeSettings.h"

#include "folio/core/SavedReading.h"

namespace Inkwell::Folio::VolumeSettings {

float EffectTarget(float stateVolume) {
    const SavedReading& s = SavedReading::Current();
    return s.masterVolume * stateVolume * s.effectVolume;
}

}  // namespace Inkwell::Folio::VolumeSettings
