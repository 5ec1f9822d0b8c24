#pragma once
// Files a comic names must stay inside its folder, whatever links lie on the way. Every reader of comic
// files (scenes, templates, locale, styles, poolers, fonts, shaders, sounds, images) asks here first.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct FolderFile {
    enum class Problem { None, Absolute, LeavesFolder, Missing, Unresolved, LeadsOutside, NotRegular };
    std::filesystem::path resolved;  // the real file, links followed
    Problem kind = Problem::None;
    std::string problem;             // "" when the file may be read: "is missing", "leads outside the comic folder"...
    bool ok() const { return kind == Problem::None; }
};

// `relative` (as content names it) under `root`, with every link followed; it must end inside `root` at a
// regular file (not a folder, FIFO or device, which would hang or mislead a reader).
FolderFile ResolveInsideFolder(const std::filesystem::path& root, const std::filesystem::path& relative);
// The same for a path the reader built under `root` itself (scenes/<Name>.yaml, an entry of a listing).
FolderFile ResolveComicPath(const std::filesystem::path& root, const std::filesystem::path& path);

// The files of `root`/`folder` (and below, when `recursive`) that may be read, sorted, at most `limit`;
// every other entry that is not a folder (a FIFO, a device, a link leading outside) is in `refused`
// with its problem. Folders linked in are not entered. `extension` ("" for any) filters by name.
struct FolderListing {
    struct Entry {
        std::filesystem::path listed;    // as the folder names it
        std::filesystem::path resolved;  // the real file
    };
    std::vector<Entry> files;
    std::vector<std::pair<std::filesystem::path, std::string>> refused;  // as listed, with why
};
FolderListing ListInsideFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                               const std::string& extension, bool recursive, size_t limit = 4096);

}  // namespace platform
