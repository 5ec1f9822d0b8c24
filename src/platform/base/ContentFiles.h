#pragma once
// The one way comic files are read, whether the comic is a folder or a .folio archive. A path inside an
// archive is the archive's own path with the entry after it (/home/a/kite.folio/scenes/MainMenu.yaml);
// ResolveInsideFolder and ListInsideFolder hand out such paths for an archive root, and every reader of
// comic files (YAML, images, sounds, fonts, shaders) reads them here. Archives are opened on first use and
// kept for the process (reset with the engine's state).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class ComicArchive;

// A file read in pieces: a long sound streamed from disk or inflated from an archive as it plays.
class ContentStream {
public:
    virtual ~ContentStream() = default;
    virtual int64_t Read(void* out, int64_t bytes) = 0;  // bytes read, 0 at the end, -1 on a fault
    virtual int64_t Seek(int64_t offset, int whence) = 0;  // SEEK_SET, SEEK_CUR, SEEK_END; the new place or -1
    virtual int64_t Tell() const = 0;
    virtual int64_t Size() const = 0;
};

class ContentFiles {
public:
    enum class Kind { Missing, Regular, Folder, Other };
    struct Info {
        Kind kind = Kind::Missing;
        uint64_t bytes = 0;
    };

    // Whether `root` names a comic archive (any existing path that is not a folder).
    static bool IsArchivePath(const std::filesystem::path& root);
    // The archive at `file`, opened and checked once; none with why.
    static std::shared_ptr<const ComicArchive> Archive(const std::filesystem::path& file, std::string& why);
    // The archive `path` lies in and its entry name there; none for a path on disk.
    static std::shared_ptr<const ComicArchive> ArchiveOf(const std::filesystem::path& path, std::string* entry);

    static Info Stat(const std::filesystem::path& path);
    // The whole of a regular file (or archive entry) of at most `maxBytes`; none for anything else (a FIFO
    // or a device is never read, so it cannot block), with why.
    static std::optional<std::string> Read(const std::filesystem::path& path, size_t maxBytes = kNoLimit,
                                           std::string* why = nullptr);
    static std::unique_ptr<ContentStream> Open(const std::filesystem::path& path, std::string* why = nullptr);

    static constexpr size_t kNoLimit = static_cast<size_t>(-1);
    static constexpr const char* kNotARegularFile = "not a regular file";
    static constexpr const char* kOverTheLimit = "larger than the limit";

    static void Reset();  // forgets every archive opened
};

}  // namespace platform
