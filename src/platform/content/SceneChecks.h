#pragma once
// Checks over a whole scene once it is built, for what no single field can say: a comic scene without
// its main object's components, say. Each check returns warnings, one line each; the reader logs them
// when it loads the scene and `folio validate` prints them. They do not make validate fail: the scene
// still runs, only not as the author meant.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

using SceneCheck = void (*)(const Scene& scene, std::vector<std::string>& warnings);

class SceneChecks {
public:
    static bool Add(SceneCheck check);
    static std::vector<std::string> Run(const Scene& scene);
};

// The component of type `typeName` on `object`, or null (content names types, not C++ classes).
const Component* FindComponentNamed(const Object& object, const std::string& typeName);

}  // namespace platform

