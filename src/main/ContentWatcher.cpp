/*
 * Finds changed content files by comparing two scans of the folder. Scan maps each relative path
 * to its time and size; Look compares that map with files_ and then stores it as the new baseline.
 * files_ starts empty, so a Look with no Rebase before it reports every file found.
 */
#include "main/ContentWatcher.h"

#include <sys/stat.h>

#include <algorithm>

namespace cli {

std::map<std::string, ContentWatcher::Stamp> ContentWatcher::Scan() const {
    namespace fs = std::filesystem;
    std::map<std::string, Stamp> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        // Hidden folders (a version control's) are no part of the comic.
        if (it->is_directory(ec)) {
            // Must come before the loop's increment, which would otherwise enter the folder.
            if (!name.empty() && name[0] == '.') it.disable_recursion_pending();
            continue;
        }
        if (path.extension() != ".yaml") continue;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        Stamp s;
        s.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.size = static_cast<uintmax_t>(st.st_size);
        out[path.lexically_relative(root_).generic_string()] = s;
    }
    return out;
}

void ContentWatcher::Rebase() { files_ = Scan(); }

std::vector<std::string> ContentWatcher::Look() {
    std::map<std::string, Stamp> now = Scan();
    std::vector<std::string> changed;
    for (const auto& [name, stamp] : now) {
        auto it = files_.find(name);
        if (it == files_.end() || !(it->second == stamp)) changed.push_back(name);
    }
    // The loop above cannot see removed files. They are appended after the others, hence the sort.
    for (const auto& [name, stamp] : files_)
        if (!now.count(name)) changed.push_back(name);
    std::sort(changed.begin(), changed.end());
    files_ = std::move(now);
    return changed;
}

}  // namespace cli
