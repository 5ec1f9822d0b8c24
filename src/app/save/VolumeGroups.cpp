// The reader's volume settings as the sound's mix groups: every sound takes the master volume, effects
// also take the effect volume and music the music volume. Sounds placed as plain audio sources (a scene's
// ambience, its music) name their group; the comic's tracks, instruments and soundtrack apply the same
// factors to their own voices.
#include "app/save/SaveSystem.h"
#include "platform/audio/Audio.h"
#include "app/RegisterTypes.h"

namespace {

float GroupGain(platform::MixGroup group) {
    const ::SaveSettings s = SaveSystem::saveSettings.value_or(::SaveSettings::Defaults());
    switch (group) {
        case platform::MixGroup::Effects: return s.MasterVolume * s.EffectVolume;
        case platform::MixGroup::Music: return s.MasterVolume * s.MusicVolume;
        case platform::MixGroup::None: break;
    }
    return 1;
}

}  // namespace

void RegisterVolumeGroups() { platform::Audio::SetGroupGains(GroupGain); }
