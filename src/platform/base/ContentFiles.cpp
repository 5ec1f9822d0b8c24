/*
 * Answers questions about comic files and reads them from the disk or from an archive, whichever
 * the path leads to. Stat, Read and Open first ask ArchiveOf: if it returns an archive, the entry
 * name goes to that archive, otherwise the path goes to the file system, where OpenRegular picks
 * out what Read and Open may take bytes from. Archive results, failures included, are kept in one
 * process-wide map behind one mutex. Archive fills the map, ArchiveOf consults it and Reset
 * empties it.
 */
#include "platform/base/ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/ComicArchive.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

struct Opened {
    std::shared_ptr<const ComicArchive> archive;
    std::string why;  // when it could not be opened: asked again, the same answer without reading again
};

// Guards the map from Archives(). The mutex is not recursive, so a function holding it must not
// call Archive, which locks it again.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
// By the archive's path as given (absolute, normalised) and by its canonical path.
std::map<std::string, Opened>& Archives() {
    static std::map<std::string, Opened> archives;
    return archives;
}

// Purely lexical: "/home/a/x/../kite.folio" becomes "/home/a/kite.folio", but links are not
// followed. Two spellings through different links therefore give different keys.
std::string Key(const fs::path& p) {
    std::error_code ec;
    return fs::absolute(p, ec).lexically_normal().string();
}

// The stream of a file on disk, read through its descriptor.
class DiskStream final : public ContentStream {
public:
    // Takes ownership of `fd`, which the destructor closes. `size` is the length when the file was
    // opened and is not refreshed if the file changes.
    DiskStream(int fd, int64_t size) : fd_(fd), size_(size) {}
    ~DiskStream() override { ::close(fd_); }
    int64_t Read(void* out, int64_t bytes) override {
        for (;;) {
            const ssize_t n = ::read(fd_, out, static_cast<size_t>(bytes));
            // A signal can interrupt the call before any byte arrives; it is repeated instead of
            // being reported as a fault.
            if (n < 0 && errno == EINTR) continue;
            // Moves only by the bytes delivered, so the end (0) and a fault (-1) leave Tell
            // unchanged.
            if (n > 0) at_ += n;
            return n;
        }
    }
    int64_t Seek(int64_t offset, int whence) override {
        const off_t to = ::lseek(fd_, offset, whence);
        if (to < 0) return -1;
        at_ = to;
        return at_;
    }
    int64_t Tell() const override { return at_; }
    int64_t Size() const override { return size_; }

private:
    int fd_;
    int64_t size_;
    int64_t at_ = 0;
};

// Non-blocking, so that opening a FIFO returns at once; the descriptor's own type decides, not a look at
// the path that may have changed since.
int OpenRegular(const fs::path& path, struct stat& st, std::string& why) {
    // An empty path never reaches open, so the message below reads errno only when open itself has
    // set it. O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY stops a
    // terminal from becoming the controlling one.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = path.empty() ? "no file named" : std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = ContentFiles::kNotARegularFile;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller now owns the descriptor, back in blocking mode, and `st` describes that same open
    // file, so a size taken from it belongs to what will be read.
    return fd;
}

}  // namespace

bool ContentFiles::IsArchivePath(const fs::path& root) {
    std::error_code ec;
    const fs::file_status s = fs::status(root, ec);
    return !ec && fs::exists(s) && !fs::is_directory(s);
}

std::shared_ptr<const ComicArchive> ContentFiles::Archive(const fs::path& file, std::string& why) {
    const std::string key = Key(file);
    // Held through the opening as well, so two threads asking for the same archive cannot both
    // open it; the second waits and finds the stored result.
    std::lock_guard lock(Lock());
    auto& archives = Archives();
    if (auto it = archives.find(key); it != archives.end()) {
        why = it->second.why;
        return it->second.archive;
    }
    Opened opened;
    opened.archive = ComicArchive::Open(file, opened.why);
    why = opened.why;
    archives[key] = opened;
    // Paths resolved inside an archive start with its canonical path. Under this second key
    // ArchiveOf finds the archive already open, even when it was first named through a link.
    if (opened.archive) archives[opened.archive->path().string()] = opened;
    return opened.archive;
}

std::shared_ptr<const ComicArchive> ContentFiles::ArchiveOf(const fs::path& path, std::string* entry) {
    const fs::path full = fs::path(Key(path));
    // The nearest part of the path that exists decides: a folder means the path is on disk.
    fs::path at = full;
    std::error_code ec;
    // Climbs from the full path towards the root. For /home/a/kite.folio/scenes/x.yaml it tries
    // that path, then /home/a/kite.folio/scenes, then /home/a/kite.folio, which exists as a file
    // and so is the archive; the entry is "scenes/x.yaml".
    while (!at.empty()) {
        {
            // The lock covers just the lookup and is released before Archive is called below,
            // which would otherwise deadlock on the same mutex.
            std::lock_guard lock(Lock());
            auto& archives = Archives();
            if (auto it = archives.find(at.string()); it != archives.end()) {
                if (!it->second.archive) return nullptr;
                if (entry) *entry = full.lexically_relative(at).generic_string();
                // A path equal to the archive's own is "." relative to it, and is handed out as an
                // empty entry name.
                if (entry && *entry == ".") entry->clear();
                return it->second.archive;
            }
        }
        const fs::file_status s = fs::status(at, ec);
        if (!ec && fs::exists(s)) {
            // An existing path that was asked for directly is a plain file on disk; a file counts
            // as an archive here only when parts of the path follow it.
            if (fs::is_directory(s) || at == full) return nullptr;
            std::string why;
            auto archive = Archive(at, why);
            if (archive && entry) *entry = full.lexically_relative(at).generic_string();
            return archive;
        }
        // The parent of "/" is "/" itself, so without this check the climb would never end.
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    return nullptr;
}

ContentFiles::Info ContentFiles::Stat(const fs::path& path) {
    Info info;
    std::string entry;
    if (auto archive = ArchiveOf(path, &entry)) {
        switch (archive->KindOf(entry)) {
            case ComicArchive::Kind::File: info.kind = Kind::Regular; info.bytes = archive->SizeOf(entry); break;
            case ComicArchive::Kind::Folder: info.kind = Kind::Folder; break;
            case ComicArchive::Kind::Missing: break;
        }
        return info;
    }
    std::error_code ec;
    const fs::file_status s = fs::status(path, ec);
    if (ec || !fs::exists(s)) return info;
    if (fs::is_regular_file(s)) {
        info.kind = Kind::Regular;
        info.bytes = fs::file_size(path, ec);
    } else {
        info.kind = fs::is_directory(s) ? Kind::Folder : Kind::Other;
    }
    return info;
}

std::optional<std::string> ContentFiles::Read(const fs::path& path, size_t maxBytes, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::string entry;
    if (auto archive = ArchiveOf(path, &entry)) return archive->Read(entry, maxBytes, why);
    struct stat st {};
    std::string reason;
    const int fd = OpenRegular(path, st, reason);
    if (fd < 0) return fail(reason);
    // Refuses by the declared size before any memory is reserved. With kNoLimit the comparison can
    // never be true.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(kOverTheLimit);
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close, which may change errno.
            const int err = n < 0 ? errno : 0;
            ::close(fd);
            if (n < 0) return fail(std::strerror(err));
            return out;
        }
        // The file may grow while it is read: never past the limit.
        if (static_cast<size_t>(n) > maxBytes - out.size()) {
            ::close(fd);
            return fail(kOverTheLimit);
        }
        // Reached only when the piece fits, so `out` never exceeds `maxBytes` and the subtraction
        // above cannot wrap. With a limit of 100 and 90 bytes held, a piece of 20 is refused
        // because only 10 remain.
        out.append(buffer, static_cast<size_t>(n));
    }
}

std::unique_ptr<ContentStream> ContentFiles::Open(const fs::path& path, std::string* why) {
    std::string entry;
    if (auto archive = ArchiveOf(path, &entry)) return archive->Stream(entry, why);
    struct stat st {};
    std::string reason;
    const int fd = OpenRegular(path, st, reason);
    if (fd < 0) {
        if (why) *why = reason;
        return nullptr;
    }
    // From here the stream owns the descriptor and closes it when destroyed.
    return std::make_unique<DiskStream>(fd, static_cast<int64_t>(st.st_size));
}

void ContentFiles::Reset() {
    // Drops the map's references only: an archive still held through a shared pointer lives on,
    // while the next request for its path opens the file again. Stored failures go too, so a
    // repaired archive gets another try.
    std::lock_guard lock(Lock());
    Archives().clear();
}

}  // namespace platform
