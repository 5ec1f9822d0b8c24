#include "platform/content/Templates.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/content/SceneLoader.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Scene.h"
#include "platform/base/InsideFolder.h"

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
    const FolderListing listing = ListInsideFolder(comicRoot, "templates", ".yaml", /*recursive=*/false);
    for (const auto& [file, problem] : listing.refused)
        State().errors.push_back({content::DisplayName(file, comicRoot), 0, 0, "",
                                  "expected a template file, but it " + problem});
    for (const auto& f : listing.files) LoadFile(f.listed, comicRoot);
}

void Templates::LoadFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot) {
    Store& s = State();
    const std::string stem = file.stem().string();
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
