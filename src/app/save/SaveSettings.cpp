/*
 * Builds settings records and lists their fields for reflection. Defaults differs from a
 * default-constructed record, whose volumes are 0 instead of 0.5.
 */
#include "app/save/SaveSettings.h"

SaveSettings::SaveSettings(float MasterVolume, float MusicVolume, float EffectVolume, bool InverseCameraPan,
                           bool fullHD, bool swipeToAdvance)
    : MasterVolume(MasterVolume),
      MusicVolume(MusicVolume),
      EffectVolume(EffectVolume),
      InverseCameraPan(InverseCameraPan),
      fullHD(fullHD),
      swipeToAdvance(swipeToAdvance) {}

SaveSettings SaveSettings::Defaults() { return SaveSettings(0.5f, 0.5f, 0.5f, false, false, false); }

// The keys are repeated by hand in SaveSystem::EncodeSettings and DecodeSettings, so a renamed or
// added field must be changed in all three places.
const platform::FieldTable& SaveSettings::Fields() {
    static const platform::FieldTable table("SaveSettings", {
        {"MasterVolume", &SaveSettings::MasterVolume},
        {"MusicVolume", &SaveSettings::MusicVolume},
        {"EffectVolume", &SaveSettings::EffectVolume},
        {"InverseCameraPan", &SaveSettings::InverseCameraPan},
        {"fullHD", &SaveSettings::fullHD},
        {"swipeToAdvance", &SaveSettings::swipeToAdvance},
    });
    return table;
}
