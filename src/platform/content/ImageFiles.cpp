/*
 * Lists the files a YAML content file names by walking its tree depth first and testing scalars
 * against a set of extensions. Both public functions run the same path and differ only in the set
 * they pass: the comic root is made canonical, the document is read, then the recursion fills one
 * result list and one set of paths already taken. A root that cannot be resolved or a document
 * that cannot be read gives an empty list, not an error.
 */
#include "platform/content/ImageFiles.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/content/YamlFile.h"
#include "platform/base/InsideFolder.h"

namespace platform::content {
namespace {

constexpr size_t kMaxFiles = 512;  // a prefetch, not a loader: a scene naming more reads the rest on use

using Extensions = std::initializer_list<std::string_view>;
const Extensions kImages = {".png", ".jpg", ".jpeg", ".svg"};
const Extensions kSounds = {".wav", ".ogg", ".oga", ".flac", ".aif", ".aiff"};

bool Names(std::string_view s, Extensions kinds) {
    const size_t dot = s.rfind('.');
    // The count includes the dot, so .jpeg and .flac just fit at five; a longer extension added
    // above would be refused here.
    if (dot == std::string_view::npos || s.size() - dot > 5) return false;
    std::string ext(s.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kinds.begin(), kinds.end(), ext) != kinds.end();
}

void Collect(const ContentNode& n, Extensions kinds, const std::filesystem::path& root,
             std::set<std::filesystem::path>& seen, std::vector<std::filesystem::path>& out) {
    // Tested on entry to each node, so the list stops at the cap and the rest of the walk returns
    // at once.
    if (out.size() >= kMaxFiles) return;
    if (n.IsScalar()) {
        if (!Names(n.Scalar(), kinds)) return;
        const FolderFile file = ResolveInsideFolder(root, std::string(n.Scalar()));
        // The set holds resolved paths, so two spellings that resolve alike give one entry, placed
        // where the first was found.
        if (!file.ok() || !seen.insert(file.resolved).second) return;
        out.push_back(file.resolved);
    } else if (n.IsSequence()) {
        for (size_t i = 0; i < n.size(); ++i) Collect(n[i], kinds, root, seen, out);
    } else if (n.IsMap()) {
        // Map values are searched, keys are not.
        for (const auto& e : n) Collect(e.second, kinds, root, seen, out);
    }
}

std::vector<std::filesystem::path> FilesNamedIn(const std::filesystem::path& file,
                                                const std::filesystem::path& comicRoot, Extensions kinds) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(comicRoot, ec);
    if (ec) return out;
    LoadContext ctx;  // errors are the scene loader's to report, when it reads the file for real
    ctx.file = file.string();
    ctx.comicRoot = root;
    const std::optional<YamlDocument> doc = ReadYamlFile(file, ctx);
    if (!doc) return out;
    std::set<std::filesystem::path> seen;
    Collect(doc->root(), kinds, root, seen, out);
    return out;
}

}  // namespace

std::vector<std::filesystem::path> ImageFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot) {
    return FilesNamedIn(file, comicRoot, kImages);
}

std::vector<std::filesystem::path> SoundFilesNamedIn(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot) {
    return FilesNamedIn(file, comicRoot, kSounds);
}

}  // namespace platform::content
