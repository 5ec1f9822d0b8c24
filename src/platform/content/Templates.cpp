/*
 * Keeps one not-live scene per template file in a store shared by the whole process, and answers
 * lookups with pointers into those scenes. Load empties the store, then passes the sorted files
 * one by one to LoadFile, which hands the same error list to each load. A pointer from Find stays
 * good only until its scene is replaced or cleared.
 */
#include "platform/content/Templates.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {
struct Store {
    // One not-live scene per file, by stem; its roots are the templates.
    std::map<std::string, std::unique_ptr<Scene>> files;
    std::vector<ContentError> errors;
};
Store& State() {
    static Store s;
    return s;
}
}  // namespace

void Templates::Load(const std::filesystem::path& comicRoot) {
    Clear();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(comicRoot / "templates", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".yaml" && it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no set order; sorting gives the same load order on each run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) LoadFile(f, comicRoot);
}

void Templates::LoadFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot) {
    Store& s = State();
    const std::string stem = file.stem().string();
    // Loading a second file with the same stem replaces the first scene and frees its objects.
    s.files[stem] = content::LoadSceneFile(file, "template:" + stem, comicRoot, s.errors);
}

void Templates::Clear() {
    State().files.clear();
    State().errors.clear();
}

const Object* Templates::Find(const std::string& name) {
    Store& s = State();
    if (auto it = s.files.find(name); it != s.files.end() && !it->second->roots().empty())
        return it->second->roots().front().get();
    // Roots are searched in stem order, so if a.yaml and b.yaml both have a root called Box, the
    // one from a.yaml is returned.
    for (auto& [_, scene] : s.files)
        for (auto& root : scene->roots())
            if (root->name == name) return root.get();
    return nullptr;
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [stem, _] : State().files) out.push_back(stem);
    return out;
}

const std::vector<ContentError>& Templates::errors() { return State().errors; }

}  // namespace platform
