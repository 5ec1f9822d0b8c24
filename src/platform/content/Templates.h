#pragma once
// Object templates of the comic (templates/*.yaml, same format as a scene file). Each template is kept
// as a not-live object tree that code copies with platform::Instantiate, and that scene and template
// files include with `template: NAME` (content/SceneLoader.h).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/reflect/LoadContext.h"

namespace platform {

class Templates {
public:
    // Loads every templates/*.yaml of the comic, replacing what was loaded before. A template that
    // includes another is loaded after it, whatever their order on disk.
    static void Load(const std::filesystem::path& comicRoot);
    // Adds the objects of one file (tests, or comics that keep templates elsewhere).
    static void LoadFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot);
    static void Clear();

    // By file stem ("balloon" for templates/balloon.yaml: its first object), else by the name of a
    // template's root object. Null when there is none.
    static const Object* Find(const std::string& name);
    static std::vector<std::string> Names();
    static const std::vector<ContentError>& errors();

    // What `template: NAME` in a file of the comic at `comicRoot` includes: a template as Find finds it,
    // or, for a name with a "/" or ending in ".yaml", the first object of that file inside the comic.
    // A file not loaded yet is loaded now, its errors added to `errors`. Null, with `problem` the
    // message to give ("expected ..."), when there is no such template, when it would include itself,
    // or when templates nest too deep.
    static const Object* ForInclude(const std::string& name, const std::filesystem::path& comicRoot,
                                    std::vector<ContentError>& errors, std::string& problem);
    // Templates inside one another, at most.
    static constexpr size_t kMaxNesting = 16;
};

}  // namespace platform
