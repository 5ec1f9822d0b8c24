/*
 * Keeps a comic's template files as loaded scenes in one process-wide store and finds an object in
 * them by file stem, root object name or path. Load first indexes templates/ and then builds each
 * file; an include met during a build comes in through ForInclude, which loads the file it needs
 * on the spot, so loading is recursive. ByStem and ByPath do this loading and ask MayLoad first,
 * which stops cycles and deep nesting. The returned pointers belong to the store and last until
 * Clear, another Load, or a LoadFile of the same stem.
 */
#include "platform/content/Templates.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/content/SceneLoader.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Scene.h"
#include "platform/base/InsideFolder.h"
#include "platform/reflect/NearestName.h"

namespace platform {
namespace {
struct Store {
    std::filesystem::path root;
    // Every templates/*.yaml by stem, loaded or not yet, and the root object names each one writes.
    std::map<std::string, std::filesystem::path> listed;
    std::map<std::string, std::string> stemOfRootName;
    // One not-live scene per loaded file, by stem; its roots are the templates.
    std::map<std::string, std::unique_ptr<Scene>> files;
    // Files included by their path that are not under templates/, by the real file.
    std::map<std::filesystem::path, std::unique_ptr<Scene>> byPath;
    // Filled by Load and LoadFile; a file that ForInclude loads reports to its caller's list
    // instead.
    std::vector<ContentError> errors;
};
// Built on first use and shared by the whole process. The maps have no lock, so calls must not
// overlap across threads.
Store& State() {
    static Store s;
    return s;
}

// The names a file's objects give themselves, read without building them (for includes by such a name
// of a template that is not loaded yet).
std::vector<std::string> RootNames(const std::filesystem::path& file, const std::filesystem::path& root) {
    LoadContext ctx;
    ctx.comicRoot = root;
    std::vector<std::string> out;
    // `objects` points into `doc`, so the names are copied out as strings before both go. Whatever
    // `ctx` gathers is dropped here; Load reads the file again to build it.
    const std::optional<content::YamlDocument> doc = content::ReadYamlFile(file, ctx);
    const ContentNode* objects = doc ? doc->Find("objects") : nullptr;
    if (!objects) return out;
    for (size_t i = 0; i < objects->size(); ++i)
        if (const ContentNode* name = (*objects)[i].Find("name"); name && name->IsScalar())
            out.emplace_back(name->Scalar());
    return out;
}

// `problem` is written only when null is returned, and is worded to follow "expected".
const Object* FirstRoot(const Scene& scene, const std::string& shown, std::string& problem) {
    if (!scene.roots().empty()) return scene.roots().front().get();
    problem = "a template with an object, but " + shown + " has none";
    return nullptr;
}

// The file may be loaded now: it is not one of those being loaded (which would make it include itself)
// and the nesting is not too deep.
bool MayLoad(const std::filesystem::path& file, const std::filesystem::path& root, std::string& problem) {
    const std::filesystem::path key = content::SameFileKey(file);
    const auto& loading = content::FilesBeingLoaded();
    const auto first = std::find(loading.begin(), loading.end(), key);
    if (first != loading.end()) {
        // Named from the comic folder: the chain is read to find the include to take out.
        const auto shown = [&root](const std::filesystem::path& f) {
            std::error_code ec;
            const std::filesystem::path rel = std::filesystem::relative(f, root, ec);
            // A file outside the comic would start with "..", so its full path is shown instead.
            return (ec || rel.empty() || *rel.begin() == "..") ? f.string() : rel.generic_string();
        };
        // The chain starts at the first visit of the repeated file, not at the outermost one: with
        // x, a, b loading and b including a, it reads a -> b -> a.
        std::string chain;
        for (auto it = first; it != loading.end(); ++it) chain += shown(*it) + " -> ";
        problem = "a template that does not include itself, got " + chain + shown(key);
        return false;
    }
    if (loading.size() >= Templates::kMaxNesting) {
        problem = "at most " + std::to_string(Templates::kMaxNesting) + " templates inside one another";
        return false;
    }
    return true;
}

// A stem not loaded yet must be in `listed`, or at() throws; the callers check this or take the
// stem from the index.
const Object* ByStem(const std::string& stem, std::vector<ContentError>& errors, std::string& problem) {
    Store& s = State();
    if (auto it = s.files.find(stem); it != s.files.end()) return FirstRoot(*it->second, stem, problem);
    const std::filesystem::path& file = s.listed.at(stem);
    if (!MayLoad(file, s.root, problem)) return nullptr;
    auto scene = content::LoadSceneFile(file, "template:" + stem, s.root, errors);
    // The entry is made only once the load is over. Made earlier, an include of the same stem
    // during the load would find an empty pointer in `files` and never reach the cycle check in
    // MayLoad.
    auto& slot = s.files[stem];
    slot = std::move(scene);
    return FirstRoot(*slot, stem, problem);
}

bool LooksLikePath(const std::string& name) {
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           (name.size() > 5 && name.compare(name.size() - 5, 5, ".yaml") == 0);
}

const Object* ByPath(const std::string& name, const std::filesystem::path& comicRoot,
                     std::vector<ContentError>& errors, std::string& problem) {
    Store& s = State();
    const FolderFile file = ResolveInsideFolder(comicRoot, name);
    if (!file.ok()) {
        problem = "a template file inside the comic, but \"" + name + "\" " + file.problem;
        return nullptr;
    }
    const std::filesystem::path key = content::SameFileKey(file.resolved);
    // A file of templates/ written as a path shares the scene kept under its stem, so it is not
    // built twice. The stems only count for the comic they were listed from.
    if (comicRoot == s.root)
        for (const auto& [stem, listed] : s.listed)
            if (content::SameFileKey(listed) == key) return ByStem(stem, errors, problem);
    if (auto it = s.byPath.find(key); it != s.byPath.end()) return FirstRoot(*it->second, name, problem);
    if (!MayLoad(key, comicRoot, problem)) return nullptr;
    auto scene = content::LoadSceneFile(file.resolved, "template:" + name, comicRoot, errors);
    auto& slot = s.byPath[key];
    slot = std::move(scene);
    return FirstRoot(*slot, name, problem);
}
}  // namespace

void Templates::Load(const std::filesystem::path& comicRoot) {
    Clear();
    Store& s = State();
    s.root = comicRoot;
    const FolderListing listing = ListInsideFolder(comicRoot, "templates", ".yaml", /*recursive=*/false);
    for (const auto& [file, problem] : listing.refused)
        s.errors.push_back({content::DisplayName(file, comicRoot), 0, 0, "",
                            "expected a template file, but it " + problem});
    // The index must be complete before the first build. If a.yaml includes `bird`, an object of
    // b.yaml, building a looks up bird, finds stem b and loads it; the second loop then gets b
    // from `files`.
    for (const auto& f : listing.files) {
        const std::string stem = f.listed.stem().string();
        s.listed[stem] = f.listed;
        // emplace keeps the first file listed when two files use the same object name.
        for (auto& name : RootNames(f.listed, comicRoot)) s.stemOfRootName.emplace(std::move(name), stem);
    }
    for (const auto& f : listing.files) {
        std::string problem;
        ByStem(f.listed.stem().string(), s.errors, problem);
    }
}

void Templates::LoadFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot) {
    Store& s = State();
    const std::string stem = file.stem().string();
    s.files[stem] = content::LoadSceneFile(file, "template:" + stem, comicRoot, s.errors);
}

void Templates::Clear() {
    Store& s = State();
    s.files.clear();
    s.byPath.clear();
    s.listed.clear();
    s.stemOfRootName.clear();
    s.errors.clear();
    s.root.clear();
}

const Object* Templates::Find(const std::string& name) {
    Store& s = State();
    // A stem wins over an object name. A loaded file without objects does not end the search: the
    // name may still be a root of another file. Scenes in `byPath` are not searched.
    if (auto it = s.files.find(name); it != s.files.end() && !it->second->roots().empty())
        return it->second->roots().front().get();
    for (auto& [_, scene] : s.files)
        for (auto& root : scene->roots())
            if (root->name == name) return root.get();
    return nullptr;
}

const Object* Templates::ForInclude(const std::string& name, const std::filesystem::path& comicRoot,
                                    std::vector<ContentError>& errors, std::string& problem) {
    Store& s = State();
    if (LooksLikePath(name)) return ByPath(name, comicRoot, errors, problem);
    if (s.files.count(name) || s.listed.count(name)) return ByStem(name, errors, problem);
    if (const Object* found = Find(name)) return found;
    // Reached when no loaded file has the name. A stem already in `files` is skipped, since Find
    // has just looked through its roots.
    if (auto it = s.stemOfRootName.find(name); it != s.stemOfRootName.end() && !s.files.count(it->second)) {
        // The first object may not be the one asked for, so the result only tells whether loading
        // worked, and Find then picks the root by name.
        if (!ByStem(it->second, errors, problem) && !problem.empty()) return nullptr;
        if (const Object* found = Find(name)) return found;
    }
    // Candidates for the spelling hint, including names from files not loaded yet. A stem can
    // appear twice, from `listed` and from `files`.
    std::vector<std::string> known;
    for (const auto& [stem, _] : s.listed) known.push_back(stem);
    for (const auto& [stem, scene] : s.files) {
        known.push_back(stem);
        for (auto& root : scene->roots()) known.push_back(root->name);
    }
    for (const auto& [rootName, _] : s.stemOfRootName) known.push_back(rootName);
    problem = "the name of a template (a file of templates/ or its object) or a path to a template file, got "
              "unknown template \"" + name + "\"" + DidYouMean(name, known);
    return nullptr;
}

// Stems of loaded files in sorted order, as the map keeps them; files included by path are left
// out.
std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (auto& [stem, _] : State().files) out.push_back(stem);
    return out;
}

const std::vector<ContentError>& Templates::errors() { return State().errors; }

}  // namespace platform
