#include "platform/system/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/base/ContentFiles.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

// A function-local static is built on first use, so it is ready even when another static
// initialiser asks for it.
std::string& DataDir() {
    static std::string dir;
    return dir;
}

// Stops at one character so that the root survives: "/data//" becomes "/data", but "/" stays "/".
std::string StripTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string ErrorText(int err) { return std::strerror(err); }

constexpr const char* kTemporarySuffix = ".tmp-";
constexpr size_t kTemporaryRandomChars = 6;  // mkstemp's XXXXXX
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool IsTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = target + kTemporarySuffix;
    if (name.size() != prefix.size() + kTemporaryRandomChars || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Writes all of `data` to `fd`, riding out short writes and interrupts.
bool WriteAll(int fd, const std::string& data) {
    // Counts the bytes already accepted. If write takes 4 of 10 bytes, the next call starts at
    // offset 4 and asks for the remaining 6.
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A bare name such as "prefs.json" has an empty parent, which open would reject, so it maps to "."
// instead.
std::string ParentOf(const std::string& path) {
    std::filesystem::path p(path);
    std::string parent = p.parent_path().string();
    return parent.empty() ? "." : parent;
}

// Makes the rename itself durable; failing here does not undo the replace, so it is not an error.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__APPLE__)
#define FOLIO_XDG_DATA_HOME 1
// The XDG base directory rule: an unset or empty XDG_DATA_HOME means ~/.local/share, and a relative one
// is invalid and ignored. SDL 2's pref path takes any value that is set, so an empty one put the data
// directory at the filesystem root.
std::string XdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return StripTrailingSlash(xdg);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return StripTrailingSlash(home) + "/.local/share";
    return {};
}

// Each missing folder on the way, private to the user as SDL makes them.
bool MakePrivateDirectories(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        if (::mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return Files::DirectoryExists(path);
}
#endif

}  // namespace

void Files::SetDataDirectory(const std::string& dir) { DataDir() = StripTrailingSlash(dir); }

void Files::UseDefaultDataDirectory(const std::string& organization, const std::string& application) {
#ifdef FOLIO_XDG_DATA_HOME
    const std::string base = XdgDataHome();
    if (base.empty()) {
        Log::Error("cannot find a data directory: neither XDG_DATA_HOME nor HOME is an absolute path");
        DataDir() = ".";
        return;
    }
    const std::string dir = base + (organization.empty() ? "" : "/" + organization) + "/" + application;
    if (!MakePrivateDirectories(dir)) {
        Log::Error("cannot create the data directory " + dir + ": " + ErrorText(errno));
        DataDir() = ".";
        return;
    }
    DataDir() = dir;
#else
    // SDL_GetPrefPath creates the directory and needs no SDL_Init.
    char* path = SDL_GetPrefPath(organization.c_str(), application.c_str());
    if (!path) {
        Log::Error(std::string("cannot find a data directory: ") + SDL_GetError());
        DataDir() = ".";
        return;
    }
    DataDir() = StripTrailingSlash(path);
    SDL_free(path);
#endif
}

const std::string& Files::dataDirectory() { return DataDir(); }

bool Files::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool Files::CreateDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The result rests on what exists now, not on ec, so a directory that was already there counts
    // as success.
    if (DirectoryExists(path)) return true;
    Log::Error("cannot create directory " + path + (ec ? ": " + ec.message() : ""));
    return false;
}

bool Files::PrepareWritableDirectory(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        why = "no folder named";
        return false;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::exists(st) && !fs::is_directory(st)) {
        why = fs::is_regular_file(st) ? "it is a file, not a folder"
              : fs::is_fifo(st)       ? "it is a FIFO, not a folder"
                                      : "it is not a folder";
        return false;
    }
    if (!fs::exists(st)) {
        fs::create_directories(path, ec);
        if (!DirectoryExists(path)) {
            why = "it cannot be created" + (ec ? ": " + ec.message() : std::string());
            return false;
        }
    }
    // Permissions do not tell (root passes them, /proc refuses new files whatever they say): try.
    std::string probe = StripTrailingSlash(path) + "/.folio-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = "nothing can be written in it: " + ErrorText(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool Files::FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadFile(const std::string& path, size_t maxBytes, std::string* why) {
    return ContentFiles::Read(path, maxBytes, why);
}

bool Files::WriteFileAtomic(const std::string& path, const std::string& contents) {
    if (path.empty()) {
        Log::Error("cannot write a file with an empty name");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Log::Error("cannot write " + path + ": it is a directory");
        return false;
    }
    // The temporary file sits beside the target so that the rename never crosses file systems.
    std::string tmpl = path + kTemporarySuffix + "XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        Log::Error("cannot write " + path + ": " + ErrorText(errno));
        return false;
    }
    const std::string& tmp = tmpl;
    // mkstemp creates 0600; give the file the usual permissions for a user's data.
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, contents);
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::Error("cannot write " + path + ": " + ErrorText(err));
        return false;
    }
    SyncDirectory(ParentOf(path));
    return true;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    std::error_code ec;
    fs::directory_iterator it(ParentOf(path), ec);
    if (ec) return 0;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& e : it) {
        // symlink_status: a link of that name is not ours to follow or remove.
        if (!IsTemporaryOf(e.path().filename().string(), name) || !fs::is_regular_file(e.symlink_status(ec))) continue;
        const auto written = fs::last_write_time(e.path(), ec);
        if (ec || now - written < kStaleAfter) continue;
        if (fs::remove(e.path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace platform
