#include "app/save/AutoSave.h"

#include "app/save/SaveSystem.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& AutoSave::Type() {
    static const auto type = platform::ComponentType::Of<AutoSave>("AutoSave", {});
    return type;
}

void AutoSave::Awake() { lastChance_ = platform::Application::AddLastChance([] { SaveSystem::Save(); }); }

void AutoSave::OnDestroy() {
    platform::Application::RemoveLastChance(lastChance_);
    SaveSystem::Save();
}

void RegisterAutoSave() {
    ::platform::ComponentRegistry::Add(AutoSave::Type());
}
