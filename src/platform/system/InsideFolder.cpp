#include "platform/system/InsideFolder.h"

#include <algorithm>

namespace platform {

FolderFile ResolveInsideFolder(const std::filesystem::path& root, const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    FolderFile out;
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        out.problem = "is an absolute path";
        return out;
    }
    for (const auto& part : relative)
        if (part == "..") {
            out.problem = "leaves the comic folder";
            return out;
        }
    std::error_code ec;
    const fs::path full = root / relative;
    if (!fs::exists(full, ec)) {
        out.problem = "is missing";
        return out;
    }
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) {
        out.problem = "cannot be resolved";
        return out;
    }
    const fs::path real = fs::canonical(full, ec);
    if (ec) {
        out.problem = "cannot be resolved";
        return out;
    }
    auto [rootEnd, _] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end()) {
        out.problem = "leads outside the comic folder";
        return out;
    }
    if (!fs::is_regular_file(real, ec)) {
        out.problem = "is not a regular file";
        return out;
    }
    out.resolved = real;
    return out;
}

}  // namespace platform
