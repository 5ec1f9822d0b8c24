#include "folio/audio/VolumeSettings.h"

#include "app/save/SaveSystem.h"

namespace Inkwell::Folio::VolumeSettings {
namespace {
::SaveSettings Current() { return SaveSystem::saveSettings ? *SaveSystem::saveSettings : ::SaveSettings::Defaults(); }
}  // namespace

float EffectTarget(float stateVolume) {
    const ::SaveSettings s = Current();
    return s.MasterVolume * stateVolume * s.EffectVolume;
}

float MusicTarget(float musicVolume) { return Current().MasterVolume * musicVolume; }

}  // namespace Inkwell::Folio::VolumeSettings
