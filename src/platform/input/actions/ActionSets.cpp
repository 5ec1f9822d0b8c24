/*
 * Keeps a map from set name to factory; adding a name again replaces its factory, and each Create
 * runs the factory anew.
 */
#include "platform/input/actions/ActionSets.h"

#include <map>

#include "platform/input/actions/InputAction.h"

namespace platform {
namespace {
std::map<std::string, ActionSets::Factory>& Sets() {
    // Constructed on first use, so Add also works during another file's static initialisation.
    static std::map<std::string, ActionSets::Factory> m;
    return m;
}
}  // namespace

bool ActionSets::Add(const std::string& name, Factory factory) {
    Sets()[name] = std::move(factory);
    return true;
}

std::shared_ptr<InputActionAsset> ActionSets::Create(const std::string& name) {
    auto it = Sets().find(name);
    return it == Sets().end() ? nullptr : it->second();
}

}  // namespace platform
