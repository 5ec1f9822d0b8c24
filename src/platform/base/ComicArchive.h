#pragma once
// A one-file comic (.folio, a zip archive) read in place: nothing is unpacked to disk. The archive is
// untrusted, so its whole directory is checked when it is opened, before any entry is inflated: a name
// that could leave the comic (.., an absolute path, a backslash, a drive), a link, a duplicate, an
// encrypted or unknown method, or sizes past the limits refuse the whole archive with one message. An
// entry is inflated into at most the size it declares; one that would give more or less is refused.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class ContentStream;

class ComicArchive : public std::enable_shared_from_this<ComicArchive> {
public:
    struct Limits {
        uint64_t maxEntries = 65536;
        // The largest file any reader of a comic folder takes is an image of 256 MB; sounds are streamed.
        uint64_t maxEntryBytes = uint64_t{1} << 30;
        uint64_t maxTotalBytes = uint64_t{4} << 30;
        // Deflate can give about 1000 times its input; real content (YAML, SVG, WAV) stays far below this.
        // Small entries may compress as they like: they cannot take much memory whatever they claim.
        double maxRatio = 200.0;
        uint64_t ratioFromBytes = uint64_t{1} << 20;
    };

    // Opens and checks `file`; none with why (one line, naming the entry at fault).
    static std::shared_ptr<ComicArchive> Open(const std::filesystem::path& file, std::string& why);
    static std::shared_ptr<ComicArchive> Open(const std::filesystem::path& file, std::string& why, const Limits& limits);
    ~ComicArchive();
    ComicArchive(const ComicArchive&) = delete;
    ComicArchive& operator=(const ComicArchive&) = delete;

    const std::filesystem::path& path() const { return path_; }  // canonical
    enum class Kind { Missing, File, Folder };
    Kind KindOf(const std::string& entry) const;
    uint64_t SizeOf(const std::string& entry) const;  // declared, checked against what inflates
    // Every file entry, sorted by name ("scenes/MainMenu.yaml").
    std::vector<std::string> Files() const;

    // The whole entry, when it declares at most `maxBytes`; none with why.
    std::optional<std::string> Read(const std::string& entry, size_t maxBytes, std::string* why) const;
    // The entry as a stream (for sounds too long to hold): reads inflate as they go.
    std::unique_ptr<ContentStream> Stream(const std::string& entry, std::string* why) const;

    // The check of one entry name: "" when it is a plain relative path inside the comic.
    static std::string NameProblem(const std::string& name);

private:
    friend class ArchiveEntryStream;
    struct Entry {
        uint64_t index = 0;
        uint64_t size = 0;
        uint64_t compressedSize = 0;
        bool seekable = false;  // stored, not compressed
    };
    ComicArchive() = default;

    void* zip_ = nullptr;  // zip_t
    std::filesystem::path path_;
    std::map<std::string, Entry> files_;
    std::set<std::string> folders_;
    mutable std::mutex mutex_;  // libzip shares one file handle between all entries of an archive
};

// Writes `files` (entry name, bytes of the file on disk) into the zip `out` so that the same files give
// the same bytes: in the order given, with a fixed time and mode, deflated at level 9 except sounds and
// pictures, which are stored (they are compressed already, and a stored sound seeks as it streams).
// An entry that would deflate past the reader's ratio limit is stored, so that whatever is packed opens.
// Written beside `out` and renamed over it. False with why.
bool WriteComicArchive(const std::filesystem::path& out,
                       const std::vector<std::pair<std::string, std::filesystem::path>>& files, std::string& why,
                       const ComicArchive::Limits& limits = {});

}  // namespace platform
