#pragma once
// The backlog on disk: "backlog.json" beside the save game, {"version": 1, "lines": [...]}, written
// atomically whenever lines were added (by the chapter's save behaviours) and read back once a run, so
// Continue finds what was read before. A missing file is an empty backlog; a file that cannot be read as one
// is too, with one log line, and is replaced at the next write.
#include <optional>
#include <string>
#include <vector>

#include "folio/core/Backlog.h"

class BacklogFile {
public:
    BacklogFile() = delete;

    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "backlog.json";
    // The most lines the file keeps: the last ones, older lines dropped from it (one log line a run). The
    // backlog of the read in memory keeps every line.
    static constexpr size_t kMaxFileLines = 10000;

    static std::string FilePath();
    // Reads the file into the backlog, the first time in a run (later calls do nothing).
    static void LoadOnce();
    static void Load();
    // Writes the lines when they changed since the file was read or written; false when a write failed.
    static bool WriteIfChanged();
    // A new read: no lines, and the file says so.
    static void Clear();

    // The last kMaxFileLines of `lines`.
    static std::string Encode(const std::vector<Inkwell::Folio::BacklogLine>& lines);
    // None when the text is not a backlog of this or a later version.
    static std::optional<std::vector<Inkwell::Folio::BacklogLine>> Decode(const std::string& text);

    static void ResetState();

private:
    static inline bool loaded_ = false;
    static inline int writtenRevision_ = -1;
    static inline bool toldDropped_ = false;
};
