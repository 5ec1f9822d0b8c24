#pragma once
// The persistent data directory and whole-file access.
#include <optional>
#include <string>

#include "platform/base/ContentFiles.h"

namespace platform {

class Files {
public:
    // The per-application data directory: set from --data-dir, or <data home>/<organisation>/<application>
    // for the comic's names (the XDG data home where that applies, SDL's pref path elsewhere), created if
    // missing. Ends without a slash.
    static void SetDataDirectory(const std::string& dir);
    static void UseDefaultDataDirectory(const std::string& organization, const std::string& application);
    static const std::string& dataDirectory();

    static bool DirectoryExists(const std::string& path);
    static bool CreateDirectory(const std::string& path);  // with parents; true if it exists afterwards
    // Makes `path` a folder files can be written in, creating it and its parents when missing. False with
    // `why` when it is anything else (a file, a FIFO, a device) or nothing can be created in it (a
    // read-only or virtual file system such as /proc): saves written there would be lost.
    static bool PrepareWritableDirectory(const std::string& path, std::string& why);
    static bool FileExists(const std::string& path);
    // The whole of a regular file of at most `maxBytes`; none for anything else (a FIFO or a device is
    // never read, so it cannot block). `why`, when given, says what was wrong.
    static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kNoLimit,
                                               std::string* why = nullptr);
    static constexpr size_t kNoLimit = static_cast<size_t>(-1);
    // The reasons ReadFile gives for the two refusals (others are the system's error text).
    static constexpr const char* kNotARegularFile = ContentFiles::kNotARegularFile;
    static constexpr const char* kOverTheLimit = ContentFiles::kOverTheLimit;
    // Replaces the file atomically: a temporary file beside it, flushed, then renamed over it. On failure the
    // old file stays whole and the result is false (with a log line).
    static bool WriteFileAtomic(const std::string& path, const std::string& contents);
    // Removes what writes of `path` that were killed midway left beside it: regular files named like
    // WriteFileAtomic's temporaries for this very file, untouched for longer than a write takes (a
    // second reader may be writing right now). Returns how many went.
    static int RemoveStaleTemporaries(const std::string& path);
};

}  // namespace platform
