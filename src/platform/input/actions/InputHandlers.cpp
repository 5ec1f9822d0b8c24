/*
 * Keeps one process-wide table from a type name and handler name to a callable, which is filled
 * through Add and looked up through Find.
 */
#include "platform/input/actions/InputHandlers.h"

#include <map>

#include "platform/base/Log.h"

namespace platform {
namespace {
// Built on the first call, so Add works whatever order source files initialize in.
std::map<std::pair<std::string, std::string>, InputHandler>& Handlers() {
    static std::map<std::pair<std::string, std::string>, InputHandler> m;
    return m;
}
}  // namespace

bool InputHandlerRegistry::Add(const std::string& typeName, const std::string& handlerName, InputHandler handler) {
    // Content names a handler by type and name: a second one under the same name is refused.
    const bool added = Handlers().emplace(std::make_pair(typeName, handlerName), std::move(handler)).second;
    if (!added) Log::Error("handler \"" + typeName + "." + handlerName + "\" is registered twice; the second is refused");
    return added;
}

const InputHandler* InputHandlerRegistry::Find(const std::string& typeName, const std::string& handlerName) {
    auto it = Handlers().find({typeName, handlerName});
    // The pointer stays good while more handlers are added, because map entries do not move.
    return it == Handlers().end() ? nullptr : &it->second;
}

std::vector<std::string> InputHandlerRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [key, _] : Handlers()) out.push_back(key.first + "." + key.second);
    return out;
}

}  // namespace platform
