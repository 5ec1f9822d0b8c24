#include "platform/content/SceneChecks.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"

namespace platform {
namespace {
std::vector<SceneCheck>& Checks() {
    static std::vector<SceneCheck> v;
    return v;
}
}  // namespace

bool SceneChecks::Add(SceneCheck check) {
    Checks().push_back(check);
    return true;
}

std::vector<std::string> SceneChecks::Run(const Scene& scene) {
    std::vector<std::string> warnings;
    for (SceneCheck c : Checks()) c(scene, warnings);
    return warnings;
}

const Component* FindComponentNamed(const Object& object, const std::string& typeName) {
    for (auto& c : object.components())
        if (c->type() && c->type()->name() == typeName) return c.get();
    return nullptr;
}

}  // namespace platform
