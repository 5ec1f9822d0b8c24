/*
 * Turns a path that a comic names into the real file under a root folder, or into a refusal with
 * its kind and text. The spelling is checked first, without touching the disk; only then are links
 * followed and the result compared with the root.
 */
#include "platform/system/InsideFolder.h"

#include <algorithm>

namespace platform {
namespace {
FolderFile Refused(FolderFile::Problem kind, const char* problem) {
    FolderFile out;
    out.kind = kind;
    out.problem = problem;
    return out;
}
}  // namespace

FolderFile ResolveInsideFolder(const std::filesystem::path& root, const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return Refused(FolderFile::Problem::Absolute, "is an absolute path");
    // Refused even where the path would come back inside, as in a/../b.
    for (const auto& part : relative)
        if (part == "..")
            return Refused(FolderFile::Problem::LeavesFolder, "leaves the comic folder");
    std::error_code ec;
    const fs::path full = root / relative;
    if (!fs::exists(full, ec))
        return Refused(FolderFile::Problem::Missing, "is missing");
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return Refused(FolderFile::Problem::Unresolved, "cannot be resolved");
    const fs::path real = fs::canonical(full, ec);
    if (ec) return Refused(FolderFile::Problem::Unresolved, "cannot be resolved");
    // Whole path parts are compared, not characters: under /a/b, the file /a/bc/x differs at bc
    // and is refused.
    auto [rootEnd, _] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end())
        return Refused(FolderFile::Problem::LeadsOutside, "leads outside the comic folder");
    if (!fs::is_regular_file(real, ec))
        return Refused(FolderFile::Problem::NotRegular, "is not a regular file");
    FolderFile out;
    out.resolved = real;
    return out;
}

}  // namespace platform
