#pragma once
// The save game: which comic scene the reader is in and at which step. Fields() is the file's list of keys,
// in file order: the codec, the fuzz target and the trace all read it.
#include <string>

#include "platform/reflect/Fields.h"

struct SaveData {
    std::string sceneName;
    int globalTimelineIndex = 0;  // the target step; 1 stands for the start of the scene
    // Chapter flags: carried over from save to save, never set by the reader itself.
    bool the_good_old_days = false;
    bool god_are_you_listening = false;
    bool the_terrifying_udav = false;
    bool the_fall = false;
    bool light_always_reveals = false;
    bool legless_smile = false;
    bool rise_of_leader = false;
    bool prophet_cult = false;
    bool revenge_god = false;
    bool marrowkin = false;

    SaveData() = default;  // every member zero: what a file with no members reads as
    SaveData(std::string sceneName, int globalTimelineIndex, bool the_good_old_days, bool god_are_you_listening,
             bool the_terrifying_udav, bool the_fall, bool light_always_reveals, bool legless_smile,
             bool rise_of_leader, bool prophet_cult, bool revenge_god, bool marrowkin);

    // A fresh save game: the intro, step 1, the given flags (all false unless carried over).
    static SaveData Fresh();
    static SaveData FreshKeepingFlags(const SaveData& flagsFrom);
    // The same record with another scene and step, flags carried over.
    SaveData At(std::string scene, int step) const;

    bool operator==(const SaveData&) const = default;
    static const platform::FieldTable& Fields();
};
