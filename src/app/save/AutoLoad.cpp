/*
 * Reads the backlog, the save game and the settings into shared state when its object wakes, and
 * shows in two fields what succeeded.
 */
#include "app/save/AutoLoad.h"

#include "app/save/BacklogFile.h"
#include "app/save/SaveSystem.h"
#include "platform/reflect/Registry.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& AutoLoad::Type() {
    static const auto type = platform::ComponentType::Of<AutoLoad>("AutoLoad", {
        {"loaded", &AutoLoad::loaded, platform::FieldRole::Output},
        {"settingsLoaded", &AutoLoad::settingsLoaded, platform::FieldRole::Output},
    });
    return type;
}

void AutoLoad::Awake() {
    BacklogFile::LoadOnce();
    if (!loaded) loaded = SaveSystem::Load();
    // Defaults are tried only when no stored settings could be read; if both fail, the flag stays
    // false.
    if (!settingsLoaded) {
        settingsLoaded = SaveSystem::LoadSettings();
        if (!settingsLoaded) settingsLoaded = SaveSystem::LoadDefaultSettingValues();
    }
}

void RegisterAutoLoad() {
    ::platform::ComponentRegistry::Add(AutoLoad::Type());
}
