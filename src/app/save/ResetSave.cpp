/*
 * Resets the save game when the component is enabled and then destroys the object it sits on, so
 * placing it in a scene is enough.
 */
#include "app/save/ResetSave.h"

#include "app/save/SaveSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& ResetSave::Type() {
    static const auto type = platform::ComponentType::Of<ResetSave>("ResetSave", {});
    return type;
}

void ResetSave::OnEnable() {
    SaveSystem::ResetSaveGame();
    platform::Destroy(&object());
}

void RegisterResetSave() {
    ::platform::ComponentRegistry::Add(ResetSave::Type());
}
