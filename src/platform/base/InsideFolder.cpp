/*
 * Turns names and paths from a comic into files proven to lie inside its root, and lists the files
 * of a folder there. ResolveInsideFolder checks how a relative name is written and passes it to
 * ResolveComicPath, which checks where the path really ends up; ListInsideFolder puts each
 * candidate found on disk through that same check. Both ResolveComicPath and ListInsideFolder ask
 * ArchiveRoot first, since an archive root is settled by comparing names and a folder root by
 * following links.
 */
#include "platform/base/InsideFolder.h"

#include <algorithm>

#include "platform/base/ComicArchive.h"
#include "platform/base/ContentFiles.h"

namespace platform {
namespace {
FolderFile Refused(FolderFile::Problem kind, const char* problem) {
    FolderFile out;
    out.kind = kind;
    out.problem = problem;
    return out;
}
// A comic root that is an archive: its entries stand for the files, with nothing on disk to follow.
std::shared_ptr<const ComicArchive> ArchiveRoot(const std::filesystem::path& root, std::string& why) {
    // Null has two meanings, told apart by `why`: still empty, the root is not an archive and the
    // disk rules apply; filled, it is one that could not be opened. The fallback text below keeps
    // the second from looking like the first.
    if (!ContentFiles::IsArchivePath(root)) return nullptr;
    auto archive = ContentFiles::Archive(root, why);
    if (!archive && why.empty()) why = "cannot be read";
    return archive;
}

std::filesystem::path Normal(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::absolute(p, ec).lexically_normal();
}

FolderFile ResolveInArchive(const ComicArchive& archive, const std::filesystem::path& root,
                            const std::filesystem::path& path) {
    // Both sides are made absolute and normalised, so /c/kite.folio/scenes/../x.yaml gives
    // "x.yaml", while /c/other/x.yaml gives "../other/x.yaml" and is refused below. The test for
    // an empty result comes first because begin() of an empty path must not be dereferenced.
    const std::filesystem::path relative = Normal(path).lexically_relative(Normal(root));
    const std::string entry = relative.generic_string();
    if (relative.empty() || entry == "." || *relative.begin() == "..")
        return Refused(FolderFile::Problem::LeadsOutside, "leads outside the comic folder");
    switch (archive.KindOf(entry)) {
        case ComicArchive::Kind::Missing: return Refused(FolderFile::Problem::Missing, "is missing");
        case ComicArchive::Kind::Folder: return Refused(FolderFile::Problem::NotRegular, "is not a regular file");
        case ComicArchive::Kind::File: break;
    }
    FolderFile out;
    // Built on the archive's canonical path, a key under which ContentFiles keeps it, so reading
    // the result finds the open archive.
    out.resolved = archive.path() / relative;
    return out;
}

}  // namespace

FolderFile ResolveInsideFolder(const std::filesystem::path& root, const std::filesystem::path& relative) {
    // Must come before the join: `root / relative` drops the root when the right side is absolute.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return Refused(FolderFile::Problem::Absolute, "is an absolute path");
    for (const auto& part : relative)
        if (part == "..")
            return Refused(FolderFile::Problem::LeavesFolder, "leaves the comic folder");
    // A name without ".." can still lead out through a link, which the next step finds.
    return ResolveComicPath(root, root / relative);
}

FolderFile ResolveComicPath(const std::filesystem::path& root, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string why;
    if (auto archive = ArchiveRoot(root, why)) return ResolveInArchive(*archive, root, path);
    if (!why.empty()) {
        FolderFile out = Refused(FolderFile::Problem::Unresolved, "cannot be resolved");
        out.problem = "cannot be read: the comic archive " + why;
        return out;
    }
    if (!fs::exists(path, ec))
        return Refused(FolderFile::Problem::Missing, "is missing");
    // Both paths are freed of links before they are compared, so a root that is itself reached
    // through a link still matches its own files.
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return Refused(FolderFile::Problem::Unresolved, "cannot be resolved");
    const fs::path real = fs::canonical(path, ec);
    if (ec) return Refused(FolderFile::Problem::Unresolved, "cannot be resolved");
    auto [rootEnd, _] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end())
        return Refused(FolderFile::Problem::LeadsOutside, "leads outside the comic folder");
    if (!fs::is_regular_file(real, ec))
        return Refused(FolderFile::Problem::NotRegular, "is not a regular file");
    FolderFile out;
    out.resolved = real;
    return out;
}

FolderListing ListInsideFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                               const std::string& extension, bool recursive, size_t limit) {
    namespace fs = std::filesystem;
    FolderListing out;
    std::vector<fs::path> entries;
    std::error_code ec;
    const fs::path dir = root / folder;
    std::string why;
    if (auto archive = ArchiveRoot(root, why)) {
        // As a walk of the folder would: sorted by path, the extension matched, at most `limit`.
        const std::string prefix = folder.empty() || folder == "." ? "" : folder.generic_string() + "/";
        for (const std::string& name : archive->Files()) {
            if (entries.size() >= limit) break;
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            // Searching from the end of the prefix finds deeper folders: with "scenes/", the entry
            // "scenes/a.yaml" stays and "scenes/old/a.yaml" is skipped.
            if (!recursive && name.find('/', prefix.size()) != std::string::npos) continue;
            const fs::path listed = root / name;
            if (!extension.empty() && listed.extension() != extension) continue;
            entries.push_back(listed);
        }
        // Files() is sorted as text, but paths compare part by part: "a-b.yaml" precedes
        // "a/b.yaml" as text and follows it as a path. Sorting again gives the order a folder on
        // disk would have.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& p : entries) out.files.push_back({p, archive->path() / p.lexically_relative(root)});
        return out;
    }
    // The folder itself must be the comic's own, not a link to one elsewhere.
    const fs::path realRoot = fs::canonical(root, ec);
    const fs::path realDir = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(realDir, ec)) return out;
    if (std::mismatch(realRoot.begin(), realRoot.end(), realDir.begin(), realDir.end()).first != realRoot.end()) {
        out.refused.emplace_back(dir, "leads outside the comic folder");
        return out;
    }
    auto consider = [&](const fs::directory_entry& e) {
        // A separate error code, so that a fault on one entry does not end the walk, whose loop
        // condition tests `ec`.
        std::error_code entryEc;
        // A folder is entered by the walk (links to folders are not); anything else is a file to check.
        if (e.is_directory(entryEc) && !e.is_symlink(entryEc)) return;
        // The extension includes its dot and is matched by exact case. A link to a folder also
        // gets this far, and if it matches, the check after the walk refuses it as not a regular
        // file.
        if (!extension.empty() && e.path().extension() != extension) return;
        entries.push_back(e.path());
    };
    if (recursive) {
        // Walks `dir`, not `realDir`, so listed paths keep the root as the caller wrote it. The
        // error-code forms end the walk on a fault instead of throwing. The limit counts
        // candidates, including those refused later.
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator() && entries.size() < limit; it.increment(ec))
            consider(*it);
    } else {
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator() && entries.size() < limit;
             it.increment(ec))
            consider(*it);
    }
    std::sort(entries.begin(), entries.end());
    // The walk looked only at names and folders; here a link to a file outside the comic is caught
    // and reported in `refused` with its reason, and the rest of the listing continues.
    for (const fs::path& p : entries) {
        const FolderFile f = ResolveComicPath(root, p);
        if (f.ok()) out.files.push_back({p, f.resolved});
        else out.refused.emplace_back(p, f.problem);
    }
    return out;
}

}  // namespace platform
