/*
 * Swaps the current save game for SaveData::Fresh on enable, flags cleared, and destroys its
 * object; the file stays unchanged until the next write.
 */
#include "app/save/ResetSave.h"

#include "app/save/SaveSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"

const platform::ComponentType& ResetSave::Type() {
    static const auto type = platform::ComponentType::Of<ResetSave>("ResetSave", {});
    return type;
}
PLATFORM_REGISTER_COMPONENT(ResetSave);

void ResetSave::OnEnable() {
    SaveSystem::ResetSaveGame();
    platform::Destroy(&object());
}
