/*
 * Reads comics packed as zip archives through libzip, and writes them. Open checks the whole
 * directory once and fills files_ and folders_; after that KindOf, SizeOf and Files answer from
 * those tables alone, while Read and Stream look an entry up there and then take mutex_ to touch
 * the zip handle. A stream shares ownership of its archive, so the handle stays open until the
 * last stream is gone. WriteComicArchive applies the same name rule as Open, writes the zip, reads
 * its directory back and, if an entry deflated too well for Open to accept, writes it all again
 * with that entry stored.
 */
#include "platform/base/ComicArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/ContentFiles.h"

namespace platform {
namespace {

zip_t* Zip(void* z) { return static_cast<zip_t*>(z); }

// Turns a bare libzip code into text, for failures where there is no zip_t to ask. The text
// belongs to the zip_error_t, so it is copied before zip_error_fini releases it.
std::string ZipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// Rounds up, so a small size never reads as 0 MB: 1 byte gives "1 MB", 1048576 bytes still "1 MB",
// 1048577 bytes "2 MB".
std::string Megabytes(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// What opening a file that is no good archive means to the one who gave it.
std::string NotAnArchive(const std::filesystem::path& file, int code) {
    if (code == ZIP_ER_NOZIP) {
        // A zip starts with a local header: one that does, but has no directory at its end, was cut short.
        char head[4] = {};
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            const size_t n = std::fread(head, 1, sizeof head, f);
            std::fclose(f);
            // A file shorter than four bytes, or one that fopen refuses, falls through to the
            // general message below.
            if (n == 4 && std::memcmp(head, "PK\x03\x04", 4) == 0)
                return "is cut short or damaged: its zip directory is missing (pack the comic again)";
        }
        return "is not a comic archive (.folio, a zip file): no zip directory found";
    }
    if (code == ZIP_ER_EXISTS) return "holds an entry twice (two entries of one name; which one is the comic's?)";
    if (code == ZIP_ER_INCONS) return "is damaged: its zip directory does not agree with its entries (pack the comic again)";
    return "cannot be read as a comic archive: " + ZipError(code);
}

// Picks the entries packed without deflate. Stored entries are the ones Open marks seekable, so a
// stream over such a sound can jump directly instead of inflating its way to the target. The
// extension is compared in lower case: "Theme.OGG" gives ".ogg" and is stored, "page.txt" is
// deflated.
bool StoredKind(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* e : {".wav", ".ogg", ".oga", ".flac", ".aif", ".aiff", ".png", ".jpg", ".jpeg"})
        if (ext == e) return true;
    return false;
}

}  // namespace

// One entry read in pieces, the archive locked around each call (libzip's handles share one file).
class ArchiveEntryStream final : public ContentStream {
public:
    ArchiveEntryStream(std::shared_ptr<const ComicArchive> archive, ComicArchive::Entry entry, zip_file_t* file)
        : archive_(std::move(archive)), entry_(entry), file_(file) {}
    // The lock covers only the closing of the handle. It is released at the end of this body,
    // before the member archive_ is destroyed; that may be the last reference, which takes the
    // archive and its mutex with it.
    ~ArchiveEntryStream() override {
        std::lock_guard lock(archive_->mutex_);
        if (file_) zip_fclose(file_);
    }

    // Returns the number of bytes read, 0 at the declared end, or -1 on failure, including after a
    // Seek that could not reopen the entry. With a size of 100 and at_ at 90, a request for 64
    // bytes is cut to 10.
    int64_t Read(void* out, int64_t bytes) override {
        std::lock_guard lock(archive_->mutex_);
        if (!file_ || bytes < 0) return -1;
        // Never past the declared size: what lies beyond it is not the comic's.
        const int64_t want = std::min<int64_t>(bytes, Size() - at_);
        if (want <= 0) return 0;
        const zip_int64_t got = zip_fread(file_, out, static_cast<zip_uint64_t>(want));
        if (got < 0) return -1;
        at_ += got;
        return got;
    }

    // Returns the new position, or -1. A whence other than SEEK_SET and SEEK_CUR counts from the
    // end, and a target equal to Size() is allowed. The mutex guards the archive's shared handle,
    // not at_, which is read here and in Tell without it, so one stream belongs to one thread at a
    // time.
    int64_t Seek(int64_t offset, int whence) override {
        const int64_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? at_ + offset : Size() + offset;
        if (target < 0 || target > Size()) return -1;
        std::lock_guard lock(archive_->mutex_);
        if (!file_) return -1;
        if (entry_.seekable) {
            if (zip_fseek(file_, target, SEEK_SET) != 0) return -1;
            at_ = target;
            return at_;
        }
        // A deflated entry is read again from its start when asked to go back, and read on to go forward.
        if (target < at_) {
            // Example: at 50000 and asked for 20000, the entry is reopened at 0, then the loop
            // below reads and drops 16384 and 3616 bytes. If reopening fails, file_ stays null and
            // later calls return -1.
            zip_fclose(file_);
            file_ = zip_fopen_index(Zip(archive_->zip_), entry_.index, 0);
            at_ = 0;
            if (!file_) return -1;
        }
        char buffer[1 << 14];
        while (at_ < target) {
            const zip_int64_t got = zip_fread(file_, buffer, static_cast<zip_uint64_t>(std::min<int64_t>(sizeof buffer, target - at_)));
            if (got <= 0) return -1;
            // Advanced with each piece, so that after a failure part of the way at_ still matches
            // where the handle stands.
            at_ += got;
        }
        return at_;
    }

    int64_t Tell() const override { return at_; }
    int64_t Size() const override { return static_cast<int64_t>(entry_.size); }

private:
    std::shared_ptr<const ComicArchive> archive_;
    ComicArchive::Entry entry_;
    zip_file_t* file_;
    int64_t at_ = 0;
};

// Returns an empty string for a good name, else a phrase that callers put after the name. Open and
// WriteComicArchive both use it, so a name refused on reading is also refused on packing. The
// empty name must be tested first, because front() and back() need at least one character.
std::string ComicArchive::NameProblem(const std::string& name) {
    if (name.empty()) return "has an empty name";
    if (name.find('\\') != std::string::npos)
        return "has a backslash in its name (zip names use /; a backslash can be read as a folder elsewhere)";
    if (name.front() == '/') return "is an absolute path";
    if (name.size() >= 2 && name[1] == ':') return "names a drive";
    // Unsigned, so the bytes of UTF-8 letters, 0x80 and above, do not compare as negative and
    // count as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "has a control character in its name";
    size_t start = 0;
    const size_t end = name.back() == '/' ? name.size() - 1 : name.size();  // a folder entry ends with /
    // The test is <= so that an empty last part is seen too. For "a//", end is 2: the part "a"
    // moves start to 2, and the part from 2 to 2 is empty and refused. For "a/b/", end is 3: after
    // "b" start becomes 4 and the loop ends.
    while (start <= end) {
        const size_t slash = std::min(name.find('/', start), end);
        const std::string_view part(name.data() + start, slash - start);
        if (part.empty()) return "has an empty part in its name (//)";
        if (part == "..") return "leaves the comic (\"..\" in its name)";
        if (part == ".") return "has a \".\" part in its name";
        start = slash + 1;
    }
    return "";
}

std::shared_ptr<ComicArchive> ComicArchive::Open(const std::filesystem::path& file, std::string& why) {
    return Open(file, why, Limits{});
}

std::shared_ptr<ComicArchive> ComicArchive::Open(const std::filesystem::path& file, std::string& why,
                                                 const Limits& limits) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::canonical(file, ec);
    if (ec) {
        why = "is missing";
        return nullptr;
    }
    // Tested before libzip sees the path, so a folder or a FIFO gets its own message and is not
    // opened.
    struct stat st {};
    if (::stat(canonical.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return nullptr;
    }
    int code = 0;
    zip_t* z = zip_open(canonical.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        why = NotAnArchive(canonical, code);
        return nullptr;
    }
    auto archive = std::shared_ptr<ComicArchive>(new ComicArchive());
    // From here the archive owns the handle: each early return below drops the shared_ptr, and the
    // destructor discards z.
    archive->zip_ = z;
    archive->path_ = canonical;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        why = "holds " + std::to_string(count) + " entries, more than a comic may (" +
              std::to_string(limits.maxEntries) + ")";
        return nullptr;
    }
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t s;
        zip_stat_init(&s);
        // libzip sets a bit in s.valid for each field it could fill in, so here and below a field
        // is used only after its bit is checked.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &s) != 0 || !(s.valid & ZIP_STAT_NAME) || !s.name) {
            why = "is damaged: entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        const std::string name = s.name;
        const std::string at = "entry \"" + name + "\" ";
        if (const std::string problem = NameProblem(name); !problem.empty()) {
            why = at + problem;
            return nullptr;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(z, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // For entries made on Unix the upper 16 bits hold the file mode: 0100644 << 16 gives
            // back 0100644, a regular file. A mode without type bits is accepted, since some
            // packers record only permissions or nothing.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            if (S_ISLNK(mode)) {
                why = at + "is a symbolic link (a comic's files are files, never links)";
                return nullptr;
            }
            if ((mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) {
                why = at + "is not a regular file (a device or a FIFO)";
                return nullptr;
            }
        }
        if (name.back() == '/') {
            // Kept without the final slash, so "art/" is found as "art", the same form the paths
            // of files yield further down.
            if (!archive->folders_.insert(name.substr(0, name.size() - 1)).second) {
                why = at + "is there twice";
                return nullptr;
            }
            continue;
        }
        if ((s.valid & ZIP_STAT_ENCRYPTION_METHOD) && s.encryption_method != ZIP_EM_NONE) {
            why = at + "is encrypted";
            return nullptr;
        }
        if (!(s.valid & ZIP_STAT_COMP_METHOD) ||
            (s.comp_method != ZIP_CM_STORE && s.comp_method != ZIP_CM_DEFLATE)) {
            why = at + "is compressed by a method other than deflate (pack the comic with folio pack)";
            return nullptr;
        }
        if (!(s.valid & ZIP_STAT_SIZE) || !(s.valid & ZIP_STAT_COMP_SIZE)) {
            why = at + "does not declare its size";
            return nullptr;
        }
        if (s.size > limits.maxEntryBytes) {
            why = at + "declares " + Megabytes(s.size) + ", more than an entry may hold (" +
                  Megabytes(limits.maxEntryBytes) + ")";
            return nullptr;
        }
        // Small entries are exempt, as their ratio says little. Multiplying avoids a division by
        // zero, and taking at least 1 for comp_size keeps the allowance above zero. With a
        // maxRatio of 100, for example, 1000 packed bytes may declare up to 100000. PastRatio
        // makes the same test for the writer, so change both together.
        if (s.size >= limits.ratioFromBytes &&
            static_cast<double>(s.size) > limits.maxRatio * static_cast<double>(std::max<zip_uint64_t>(s.comp_size, 1))) {
            why = at + "inflates " + std::to_string(s.comp_size) + " bytes to " + Megabytes(s.size) +
                  ", more than " + std::to_string(static_cast<int>(limits.maxRatio)) +
                  " times (an archive built to exhaust memory)";
            return nullptr;
        }
        total += s.size;
        // Tested after each addition, so the message names the entry that crossed the limit;
        // substr drops the space that ends `at`.
        if (total > limits.maxTotalBytes) {
            why = "declares more than " + Megabytes(limits.maxTotalBytes) + " in all (at " + at.substr(0, at.size() - 1) + ")";
            return nullptr;
        }
        Entry e;
        e.index = static_cast<uint64_t>(i);
        e.size = s.size;
        e.compressedSize = s.comp_size;
        // Only stored bytes can be reached by offset. ArchiveEntryStream::Seek chooses between
        // zip_fseek and reading forward by this flag.
        e.seekable = s.comp_method == ZIP_CM_STORE;
        if (!archive->files_.emplace(name, e).second) {
            why = at + "is there twice";
            return nullptr;
        }
    }
    // Folders also come from the paths of the files in them; a file may not also be a folder.
    for (const auto& [name, _] : archive->files_)
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            archive->folders_.insert(name.substr(0, slash));
    // Example: files "a" and "a/b.png". The second put "a" among the folders, so "a" is in both
    // tables and the archive is refused. KindOf relies on this: no name has two answers.
    for (const std::string& folder : archive->folders_)
        if (archive->files_.count(folder)) {
            why = "entry \"" + folder + "\" is there twice (as a file and as a folder)";
            return nullptr;
        }
    return archive;
}

ComicArchive::~ComicArchive() {
    // zip_discard closes without writing anything back.
    if (zip_) zip_discard(Zip(zip_));
}

ComicArchive::Kind ComicArchive::KindOf(const std::string& entry) const {
    // The empty name, which NameProblem keeps out of both tables, is answered as a folder.
    if (entry.empty() || folders_.count(entry)) return Kind::Folder;
    return files_.count(entry) ? Kind::File : Kind::Missing;
}

// Gives 0 for a missing entry and for a folder as well as for an empty file; KindOf tells them
// apart.
uint64_t ComicArchive::SizeOf(const std::string& entry) const {
    const auto it = files_.find(entry);
    return it == files_.end() ? 0 : it->second.size;
}

std::vector<std::string> ComicArchive::Files() const {
    std::vector<std::string> out;
    out.reserve(files_.size());
    for (const auto& [name, _] : files_) out.push_back(name);
    return out;
}

// Returns the whole entry or nothing, with the reason in `why` if the caller passed one. The
// declared size is held against maxBytes before the buffer is allocated, so an entry over the
// limit costs no memory.
std::optional<std::string> ComicArchive::Read(const std::string& entry, size_t maxBytes, std::string* why) const {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const auto it = files_.find(entry);
    if (it == files_.end()) return fail(folders_.count(entry) ? ContentFiles::kNotARegularFile : "is missing");
    const Entry& e = it->second;
    if (e.size > maxBytes) return fail(ContentFiles::kOverTheLimit);
    // Taken only now because the tables do not change once Open has returned; the zip handle does
    // need the lock, up to the last use of f and of its error text.
    std::lock_guard lock(mutex_);
    zip_file_t* f = zip_fopen_index(Zip(zip_), e.index, 0);
    if (!f) return fail("cannot be read from the archive: " + std::string(zip_strerror(Zip(zip_))));
    std::string out(static_cast<size_t>(e.size), '\0');
    size_t at = 0;
    while (at < out.size()) {
        const zip_int64_t got = zip_fread(f, out.data() + at, out.size() - at);
        if (got <= 0) break;
        at += static_cast<size_t>(got);
    }
    // One byte more than declared means the entry lied about its size: nothing of it is taken.
    char extra = 0;
    // Runs for an empty entry too. Reading to the end also lets libzip compare the checksum, so a
    // negative result here can mean that the bytes arrived in full but are wrong.
    const zip_int64_t more = at == out.size() ? zip_fread(f, &extra, 1) : 0;
    // Copied before zip_fclose, which frees the handle that owns the text.
    const std::string fault = zip_file_strerror(f);
    const bool failed = zip_fclose(f) != 0;
    if (more > 0) return fail("inflates to more than the " + std::to_string(e.size) + " bytes it declares (a damaged or hostile archive)");
    if (at < out.size()) return fail("inflates to " + std::to_string(at) + " of the " + std::to_string(e.size) +
                                     " bytes it declares (a damaged archive)");
    if (more < 0 || failed) return fail("is damaged in the archive: " + fault);
    return out;
}

std::unique_ptr<ContentStream> ComicArchive::Stream(const std::string& entry, std::string* why) const {
    const auto it = files_.find(entry);
    if (it == files_.end()) {
        if (why) *why = folders_.count(entry) ? ContentFiles::kNotARegularFile : "is missing";
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    zip_file_t* f = zip_fopen_index(Zip(zip_), it->second.index, 0);
    if (!f) {
        if (why) *why = "cannot be read from the archive: " + std::string(zip_strerror(Zip(zip_)));
        return nullptr;
    }
    // Built while the lock is held, which works because the constructor does not take it.
    // shared_from_this needs the archive to be owned by a shared_ptr, as Open arranges.
    return std::make_unique<ArchiveEntryStream>(shared_from_this(), it->second, f);
}

namespace {

// Deflating gives more than the reader takes from an entry of this size and compressed size.
bool PastRatio(uint64_t size, uint64_t compressed, const ComicArchive::Limits& limits) {
    return size >= limits.ratioFromBytes &&
           static_cast<double>(size) > limits.maxRatio * static_cast<double>(std::max<uint64_t>(compressed, 1));
}

bool WriteZip(const std::filesystem::path& out, const std::vector<std::pair<std::string, std::filesystem::path>>& files,
              const std::vector<std::string>& contents, const std::vector<bool>& stored, std::string& why);

}  // namespace

bool WriteComicArchive(const std::filesystem::path& out,
                       const std::vector<std::pair<std::string, std::filesystem::path>>& files, std::string& why,
                       const ComicArchive::Limits& limits) {
    // The bytes stay alive until the archive is closed, which is when libzip reads them.
    std::vector<std::string> contents;
    contents.reserve(files.size());
    for (const auto& [name, source] : files) {
        if (const std::string problem = ComicArchive::NameProblem(name); !problem.empty()) {
            why = name + " " + problem;
            return false;
        }
        std::string reason;
        std::optional<std::string> bytes = ContentFiles::Read(source, ComicArchive::Limits{}.maxEntryBytes, &reason);
        if (!bytes) {
            why = source.string() + ": " + reason;
            return false;
        }
        // The sources made in WriteZip point into these strings without copying, so `contents`
        // must not change from the first WriteZip call to the end of the second.
        contents.push_back(std::move(*bytes));
    }
    std::vector<bool> stored(files.size());
    for (size_t i = 0; i < files.size(); ++i) stored[i] = StoredKind(files[i].first);
    if (!WriteZip(out, files, contents, stored, why)) return false;
    // What deflates past the ratio the reader allows (a long run of one byte) is stored instead.
    int code = 0;
    // The compressed sizes are known only once the archive is written, hence the reading back.
    zip_t* written = zip_open(out.c_str(), ZIP_RDONLY, &code);
    if (!written) {
        why = out.string() + ": cannot be read back: " + ZipError(code);
        return false;
    }
    bool again = false;
    for (size_t i = 0; i < files.size(); ++i) {
        zip_stat_t st;
        // Index i here is files[i], because WriteZip starts from an empty archive and adds in
        // order. Entries already stored are passed over, as storing them again would change
        // nothing.
        if (zip_stat_index(written, i, 0, &st) == 0 && !stored[i] && PastRatio(st.size, st.comp_size, limits))
            stored[i] = again = true;
    }
    zip_discard(written);
    // One repeat is enough: a stored entry takes as many bytes as it holds, a ratio of 1, and the
    // others deflate as before.
    return !again || WriteZip(out, files, contents, stored, why);
}

namespace {

bool WriteZip(const std::filesystem::path& out, const std::vector<std::pair<std::string, std::filesystem::path>>& files,
              const std::vector<std::string>& contents, const std::vector<bool>& stored, std::string& why) {
    int code = 0;
    // libzip writes a temporary file beside `out` and renames it over `out` when it closes.
    zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        why = out.string() + ": cannot be written: " + ZipError(code);
        return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        zip_source_t* src = zip_source_buffer(z, contents[i].data(), contents[i].size(), 0);
        // Without ZIP_FL_OVERWRITE libzip refuses a name that was already added, so a duplicate in
        // `files` ends here as an error.
        const zip_int64_t index = src ? zip_file_add(z, files[i].first.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over a source only when adding succeeds; after a failure it is
            // still ours to free.
            if (src) zip_source_free(src);
            why = out.string() + ": cannot add " + files[i].first + ": " + zip_strerror(z);
            zip_discard(z);
            return false;
        }
        // The DOS date packs years since 1980, month and day: (0 << 9) | (1 << 5) | 1 is 33, the
        // first of January 1980. The mode goes into the upper 16 bits, where Open looks for it.
        const auto at = static_cast<zip_uint64_t>(index);
        // 1980-01-01 00:00, the first time a zip can say, and a plain file's mode: no trace of when or whose.
        const bool set = zip_set_file_compression(z, at, stored[i] ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                                  stored[i] ? 0 : 9) == 0 &&
                         zip_file_set_dostime(z, at, 0, (0 << 9) | (1 << 5) | 1, 0) == 0 &&
                         zip_file_set_external_attributes(z, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) == 0;
        if (!set) {
            why = out.string() + ": cannot add " + files[i].first + ": " + zip_strerror(z);
            zip_discard(z);
            return false;
        }
    }
    // The packing itself happens here, so a full disk or a failed rename shows up only now. On
    // success z is freed; on failure it stays valid, which is why its error text can be read
    // before it is discarded.
    if (zip_close(z) != 0) {
        why = out.string() + ": cannot be written: " + zip_strerror(z);
        zip_discard(z);
        return false;
    }
    return true;
}

}  // namespace

}  // namespace platform
