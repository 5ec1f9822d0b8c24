/*
 * Maps scene names to YAML files in the comic's scenes folder and builds scenes from them on
 * request. BuildScene asks HasScene first, then loads the file, logs its errors and keeps them
 * until the next call.
 */
#include "platform/content/ContentScenes.h"

#include <algorithm>

#include "platform/content/SceneLoader.h"
#include "platform/system/Log.h"

namespace platform {
namespace {
// A scene name is a file name, never a path.
bool PlainName(const std::string& name) {
    // Both slash kinds are refused on every platform, so a name cannot lead out of the scenes
    // folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

std::filesystem::path ContentScenes::FileOf(const std::string& name) const {
    return root_ / "scenes" / (name + ".yaml");
}

bool ContentScenes::HasScene(const std::string& name) const {
    std::error_code ec;
    return PlainName(name) && std::filesystem::is_regular_file(FileOf(name), ec);
}

std::unique_ptr<Scene> ContentScenes::BuildScene(const std::string& name) {
    lastErrors_.clear();
    // Null means there is no such scene, and lastErrors_ stays empty. A file with content errors
    // still gives a scene.
    if (!HasScene(name)) return nullptr;
    auto scene = content::LoadSceneFile(FileOf(name), name, root_, lastErrors_);
    for (auto& e : lastErrors_) Log::Error(e.ToString());
    return scene;
}

std::vector<std::string> ContentScenes::SceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads do not throw, so a missing scenes folder gives an empty list.
    for (auto it = std::filesystem::directory_iterator(root_ / "scenes", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".yaml" && it->is_regular_file(ec)) out.push_back(it->path().stem().string());
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
