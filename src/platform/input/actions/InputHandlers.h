#pragma once
// Action handlers by name, so that scene content can connect an action to "FolioController.Right".
// A component type lists its handlers once, in its file's registration function:
//   InputHandlerRegistry::AddAll<FolioController>({{"Left", &FolioController::Left}, ...});
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/actions/CallbackContext.h"
#include "platform/reflect/Registry.h"

namespace platform {

using InputHandler = std::function<void(Component&, const CallbackContext&)>;

class InputHandlerRegistry {
public:
    static bool Add(const std::string& typeName, const std::string& handlerName, InputHandler handler);
    // "Type.Handler"; null when either part is unknown.
    static const InputHandler* Find(const std::string& typeName, const std::string& handlerName);
    // Every handler as "Type.Handler", sorted.
    static std::vector<std::string> Names();

    template <class T>
    static bool AddAll(std::vector<std::pair<const char*, void (T::*)(const CallbackContext&)>> handlers) {
        // False when any of them was refused (a name already taken).
        bool all = true;
        for (auto& [name, method] : handlers)
            all &= Add(T::Type().name(), name, [m = method](Component& c, const CallbackContext& ctx) {
                (static_cast<T&>(c).*m)(ctx);
            });
        return all;
    }
};

}  // namespace platform

