#pragma once
// Object templates of the comic (templates/*.yaml, same format as a scene file). Each template is kept
// as a not-live object tree that code copies with platform::Instantiate.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/reflect/LoadContext.h"

namespace platform {

class Templates {
public:
    // Loads every templates/*.yaml of the comic, replacing what was loaded before.
    static void Load(const std::filesystem::path& comicRoot);
    // Adds the objects of one file (tests, or comics that keep templates elsewhere).
    static void LoadFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot);
    static void Clear();

    // By file stem ("balloon" for templates/balloon.yaml: its first object), else by the name of a
    // template's root object. Null when there is none.
    static const Object* Find(const std::string& name);
    static std::vector<std::string> Names();
    static const std::vector<ContentError>& errors();
};

}  // namespace platform
