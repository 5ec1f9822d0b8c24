#pragma once
// Which of a comic's content files changed: every .yaml file under the comic folder (scenes, templates,
// text style sets, locale texts, poolers, comic.yaml), compared by modification time and size with the
// last look. A look lists the folder and reads each file's status, no file's text.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cli {

class ContentWatcher {
public:
    explicit ContentWatcher(std::filesystem::path root) : root_(std::move(root)) {}

    // The files as they are now become what later looks compare with.
    void Rebase();
    // Looks again: the files added, removed or changed since the last look (relative to the comic folder,
    // sorted), and takes them as the new baseline.
    std::vector<std::string> Look();

private:
    struct Stamp {
        int64_t modified = 0;  // nanoseconds, as the file system keeps them
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;

    std::filesystem::path root_;
    std::map<std::string, Stamp> files_;
};

}  // namespace cli
