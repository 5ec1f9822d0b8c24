#pragma once
// Files a comic names must stay inside its folder, whatever links lie on the way.
#include <filesystem>
#include <string>

namespace platform {

struct FolderFile {
    enum class Problem { None, Absolute, LeavesFolder, Missing, Unresolved, LeadsOutside, NotRegular };
    std::filesystem::path resolved;  // the real file, links followed
    Problem kind = Problem::None;
    std::string problem;             // "" when the file may be read: "is missing", "leads outside the comic folder"...
    bool ok() const { return kind == Problem::None; }
};

// `relative` under `root`, with every link followed; it must end inside `root` at a regular file (not a
// folder, FIFO or device, which would hang or mislead a reader).
FolderFile ResolveInsideFolder(const std::filesystem::path& root, const std::filesystem::path& relative);

}  // namespace platform
