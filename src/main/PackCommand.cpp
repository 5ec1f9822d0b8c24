#include "main/PackCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

#include "main/ValidateCommand.h"
#include "platform/base/ComicArchive.h"
#include "platform/base/InsideFolder.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

bool Hidden(const fs::path& name) { return !name.empty() && name.string().front() == '.'; }

// Every file of the comic under `root` by its entry name, sorted; false with why at the first that
// cannot be packed (a FIFO, a link leading outside the folder).
bool ComicFiles(const fs::path& root, std::vector<std::pair<std::string, fs::path>>& files, std::string& why) {
    const platform::ComicArchive::Limits limits;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (Hidden(it->path().filename())) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        const platform::FolderFile f = platform::ResolveComicPath(root, it->path());
        if (!f.ok()) {
            why = it->path().string() + " " + f.problem + "; a comic archive holds only the comic's own files";
            return false;
        }
        files.emplace_back(it->path().lexically_relative(root).generic_string(), f.resolved);
        if (files.size() > limits.maxEntries) {
            why = root.string() + " holds more than " + std::to_string(limits.maxEntries) + " files";
            return false;
        }
    }
    if (ec) {
        why = root.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

}  // namespace

int PackComic(const std::string& dir, const std::string& file) {
    std::error_code ec;
    if (fs::path(file).extension() != ".folio") {
        std::cerr << "folio pack: expected FILE.folio, got \"" << file << "\"\n";
        return 2;
    }
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "folio pack: " << dir << (fs::exists(dir, ec) ? ": not a folder" : ": no such folder") << "\n";
        return 1;
    }
    const fs::path root = fs::canonical(dir, ec);
    const fs::path out = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (std::mismatch(root.begin(), root.end(), out.begin(), out.end()).first == root.end()) {
        std::cerr << "folio pack: " << file << " lies inside the comic folder " << dir
                  << "; write it elsewhere so it does not pack itself\n";
        return 2;
    }
    // Warnings are the author's to weigh; an error would break the read, so it is not packed.
    ValidateSettings check;
    check.comicDir = dir;
    if (ValidateComic(check) != 0) {
        std::cerr << "folio pack: " << dir << " has content errors (listed above); nothing was written\n";
        return 1;
    }
    std::vector<std::pair<std::string, fs::path>> files;
    std::string why;
    if (!ComicFiles(root, files, why) || !platform::WriteComicArchive(out, files, why)) {
        std::cerr << "folio pack: " << why << "; nothing was written\n";
        return 1;
    }
    // What the reader would refuse is not left behind as a comic: the archive is read back as it will be.
    if (!platform::ComicArchive::Open(out, why)) {
        fs::remove(out, ec);
        std::cerr << "folio pack: " << file << " " << why << "; nothing was written\n";
        return 1;
    }
    std::cerr << "packed " << files.size() << " files into " << file << "\n";
    return 0;
}

}  // namespace cli
