#pragma once
// The reader's settings: three volumes and three switches. Fields() is the file's list of keys, in file
// order: the codec, the fuzz target and the trace all read it (docs/where-things-live.md: adding a setting).
#include "platform/reflect/Fields.h"

struct SaveSettings {
    float MasterVolume = 0.0f;
    float MusicVolume = 0.0f;
    float EffectVolume = 0.0f;
    bool InverseCameraPan = false;
    bool fullHD = false;
    bool swipeToAdvance = false;

    SaveSettings() = default;  // every member zero: what a file with no members reads as
    SaveSettings(float MasterVolume, float MusicVolume, float EffectVolume, bool InverseCameraPan, bool fullHD,
                 bool swipeToAdvance);

    // 0.5, 0.5, 0.5, false, false, false.
    static SaveSettings Defaults();

    bool operator==(const SaveSettings&) const = default;
    static const platform::FieldTable& Fields();
};
