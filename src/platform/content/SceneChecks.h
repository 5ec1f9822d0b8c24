#pragma once
// Checks over a whole scene once it is built, and over the whole comic once every scene is, for what no
// single field can say: a comic scene without its main object's components, scripts shorter than the
// chapter, a scene name nothing provides. Each finding points at the object or field to change (the
// loader records where each was written). Scene checks run when the reader loads a scene (it logs them)
// and in `folio validate`; comic checks only in validate, which sees every scene at once. Warnings do not
// make validate fail: the comic still runs, only not as the author meant.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/reflect/ContentMarks.h"

namespace platform {

// Where findings go, placed by the marks of what they are about.
class ContentReport {
public:
    ContentReport(const ContentMarks& marks, std::vector<ContentError>& out) : marks_(marks), out_(out) {}
    void Warning(const Object& object, std::string message);
    void Warning(const Component& component, std::string_view field, std::string message);
    void Error(const Object& object, std::string message);
    void Error(const Component& component, std::string_view field, std::string message);
    // A finding in a file that is not a scene (comic.yaml, a locale file) at a place the check knows.
    void Add(ContentError finding) { out_.push_back(std::move(finding)); }
    const ContentMarks& marks() const { return marks_; }

private:
    const ContentMarks& marks_;
    std::vector<ContentError>& out_;
};

using SceneCheck = void (*)(const Scene& scene, ContentReport& report);

class SceneChecks {
public:
    static bool Add(SceneCheck check);
    static void Run(const Scene& scene, ContentReport& report);
};

// Every scene of a comic, built but not live, for the checks that look across them.
struct ComicScenes {
    struct Entry {
        std::string name;
        std::string file;  // as shown in messages
        const Scene* scene = nullptr;
        // False when the file could not be read as a scene at all: its objects are missing, so what
        // they would name or use is not known.
        bool whole = true;
    };
    std::filesystem::path root;
    std::vector<Entry> scenes;
    // The scene called `name`, or null.
    const Scene* Find(std::string_view name) const;
    // Every scene was read whole.
    bool AllWhole() const;
};

using ComicCheck = void (*)(const ComicScenes& comic, ContentReport& report);

class ComicChecks {
public:
    static bool Add(ComicCheck check);
    static void Run(const ComicScenes& comic, ContentReport& report);
};

// The component of type `typeName` on `object`, or null (content names types, not C++ classes).
const Component* FindComponentNamed(const Object& object, const std::string& typeName);

}  // namespace platform
