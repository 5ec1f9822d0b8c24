/*
 * Calls SaveSystem::Save on destruction, so the scene and step recorded are those current at that
 * moment.
 */
#include "app/save/AutoSave.h"

#include "app/save/SaveSystem.h"
#include "platform/reflect/Registry.h"

const platform::ComponentType& AutoSave::Type() {
    static const auto type = platform::ComponentType::Of<AutoSave>("AutoSave", {});
    return type;
}
PLATFORM_REGISTER_COMPONENT(AutoSave);

void AutoSave::OnDestroy() { SaveSystem::Save(); }
