/*
 * Builds save records and lists their fields. New records come either from the full constructor or
 * from At, which copies an existing record and changes only its place, so the flags travel along.
 * The field table names each member once for the code that reads and writes records.
 */
#include "app/save/SaveData.h"

#include "app/scenes/ShellRoad.h"

// The ten flags are adjacent bools matched by position alone, so swapping two arguments at a call
// compiles without complaint.
SaveData::SaveData(std::string sceneName, int globalTimelineIndex, bool the_good_old_days,
                   bool god_are_you_listening, bool the_terrifying_udav, bool the_fall, bool light_always_reveals,
                   bool legless_smile, bool rise_of_leader, bool prophet_cult, bool revenge_god, bool marrowkin)
    : sceneName(std::move(sceneName)),
      globalTimelineIndex(globalTimelineIndex),
      the_good_old_days(the_good_old_days),
      god_are_you_listening(god_are_you_listening),
      the_terrifying_udav(the_terrifying_udav),
      the_fall(the_fall),
      light_always_reveals(light_always_reveals),
      legless_smile(legless_smile),
      rise_of_leader(rise_of_leader),
      prophet_cult(prophet_cult),
      revenge_god(revenge_god),
      marrowkin(marrowkin) {}

SaveData SaveData::Fresh() {
    return SaveData(ShellRoad::kNewGame.scene, 1, false, false, false, false, false, false, false, false, false, false);
}

// Same place as Fresh, but going through At keeps the ten flags of the record passed in.
SaveData SaveData::FreshKeepingFlags(const SaveData& flagsFrom) { return flagsFrom.At(ShellRoad::kNewGame.scene, 1); }

// Copying the whole record first means a member added later is carried over without a change here.
SaveData SaveData::At(std::string scene, int step) const {
    SaveData d = *this;
    d.sceneName = std::move(scene);
    d.globalTimelineIndex = step;
    return d;
}

const platform::FieldTable& SaveData::Fields() {
    // Built once, on the first call. A new member needs a row here as well, or code working from
    // the table won't see it.
    static const platform::FieldTable table("SaveData", {
        {"sceneName", &SaveData::sceneName},
        {"globalTimelineIndex", &SaveData::globalTimelineIndex},
        {"the_good_old_days", &SaveData::the_good_old_days},
        {"god_are_you_listening", &SaveData::god_are_you_listening},
        {"the_terrifying_udav", &SaveData::the_terrifying_udav},
        {"the_fall", &SaveData::the_fall},
        {"light_always_reveals", &SaveData::light_always_reveals},
        {"legless_smile", &SaveData::legless_smile},
        {"rise_of_leader", &SaveData::rise_of_leader},
        {"prophet_cult", &SaveData::prophet_cult},
        {"revenge_god", &SaveData::revenge_god},
        {"marrowkin", &SaveData::marrowkin},
    });
    return table;
}
