#pragma once
// Action sets by name, for content to name the one its player-input component uses ("Gravemoor").
#include <functional>
#include <memory>
#include <string>

namespace platform {

class InputActionAsset;

class ActionSets {
public:
    using Factory = std::function<std::shared_ptr<InputActionAsset>()>;
    static bool Add(const std::string& name, Factory factory);
    // A new copy of the named set; null when no set has that name.
    static std::shared_ptr<InputActionAsset> Create(const std::string& name);
};

}  // namespace platform
