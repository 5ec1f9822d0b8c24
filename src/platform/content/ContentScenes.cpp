/*
 * Finds a comic's scenes by name and builds them. Problem is the one test of a name: HasScene asks
 * it, and BuildScene asks HasScene before it loads the file, checks the result and logs what was
 * found. BuildScene empties the error list on every call, even when it returns null for a name
 * that is no scene.
 */
#include "platform/content/ContentScenes.h"

#include <algorithm>

#include "platform/content/SceneChecks.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/YamlFile.h"
#include "platform/base/InsideFolder.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
// A scene name is a file name, never a path.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

std::filesystem::path ContentScenes::FileOf(const std::string& name) const {
    return root_ / "scenes" / (name + ".yaml");
}

std::string ContentScenes::Problem(const std::string& name) const {
    if (!PlainName(name)) return "is missing";  // a path is never the name of one
    return ResolveComicPath(root_, FileOf(name)).problem;
}

bool ContentScenes::HasScene(const std::string& name) const { return Problem(name).empty(); }

std::unique_ptr<Scene> ContentScenes::BuildScene(const std::string& name) {
    lastErrors_.clear();
    if (!HasScene(name)) return nullptr;
    ContentMarks marks;
    auto scene = content::LoadSceneFile(FileOf(name), name, root_, lastErrors_, &marks);
    ContentReport report(marks, lastErrors_);
    SceneChecks::Run(*scene, report);
    LogContentErrors(lastErrors_);
    return scene;
}

std::vector<std::string> ContentScenes::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& f : ListInsideFolder(root_, "scenes", ".yaml", /*recursive=*/false).files)
        out.push_back(f.listed.stem().string());
    // Sorted again because file names and scene names can order differently: "A-b.yaml" comes
    // before "A.yaml", yet "A" comes before "A-b".
    std::sort(out.begin(), out.end());
    return out;
}

std::string ContentScenes::ExistingScenesText() const {
    const std::vector<std::string> names = SceneNames();
    if (names.empty()) return "there are no scenes in " + (root_ / "scenes").string();
    std::string out = names.size() == 1 ? "the only scene is " : "the scenes are ";
    for (size_t i = 0; i < names.size() && i < 20; ++i) out += (i ? ", " : "") + names[i];
    // With 23 scenes, 20 are named and the text ends in "and 3 more".
    if (names.size() > 20) out += " and " + std::to_string(names.size() - 20) + " more";
    return out;
}

}  // namespace platform
