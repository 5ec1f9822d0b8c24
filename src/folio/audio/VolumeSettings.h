#pragma once
// The reader's volume settings as the comic's sounds use them. Before any settings are read, the fresh
// defaults apply.

namespace Inkwell::Folio::VolumeSettings {

// What an audio track's or an instrument's voice aims at for a state volume: master x state x effect.
float EffectTarget(float stateVolume);
// The menu music's voice for a music volume: master x music.
float MusicTarget(float musicVolume);

}  // namespace Inkwell::Folio::VolumeSettings
