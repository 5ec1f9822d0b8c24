#pragma once
// The reader's named bookmarks, apart from the save game's resume point: each a beat (chapter and step), a
// name, the date it was made and a small picture of the beat as the reader saw it. They live in
// "bookmarks.json" beside the save game ({"version": 1, "nextId": N, "bookmarks": [...]}, written atomically)
// with one PNG per bookmark beside it ("bookmark-<id>.png"). A missing file is no bookmarks; a file that
// cannot be read as bookmarks is none too, with one log line, and is replaced at the next change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/Fields.h"

struct Bookmark {
    int id = 0;
    std::string name;
    std::string scene;
    int step = 0;
    std::string created;    // local time, "2025-03-14 18:05"
    std::string thumbnail;  // the picture's file name beside bookmarks.json; empty when there is none
    bool operator==(const Bookmark&) const = default;
    static const platform::FieldTable& Fields();
};

class Bookmarks {
public:
    Bookmarks() = delete;

    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "bookmarks.json";
    static constexpr int kThumbWidth = 160, kThumbHeight = 90;
    // The longest name kept, in bytes (cut on a character's first byte).
    static constexpr size_t kMaxNameBytes = 60;
    // The most bookmarks kept: Add refuses another (one log line) until one is removed, and a file with
    // more is not one this reader wrote.
    static constexpr int kMaxBookmarks = 1000;

    // The bookmarks, oldest first; read from the file on first use.
    static const std::vector<Bookmark>& All();
    static const Bookmark* Find(int id);
    static void Load();

    // Keeps what the screen shows now, reduced to a thumbnail, for the next Add (the comic, before a menu is
    // drawn over it). False when the screen cannot be read back.
    static bool CaptureScreen();
    // A new bookmark at `step` of `scene` with the thumbnail captured last (none when there is none); its id,
    // or none when the file could not be written or kMaxBookmarks are kept (nothing is then added).
    static std::optional<int> Add(const std::string& scene, int step, const std::string& name);
    static bool Rename(int id, const std::string& name);
    static bool Remove(int id);

    static std::string FilePath();
    static std::string ThumbnailPath(const Bookmark& bookmark);
    static std::string Encode(const std::vector<Bookmark>& bookmarks, int nextId);
    struct Decoded {
        std::vector<Bookmark> bookmarks;
        int nextId = 1;
    };
    static std::optional<Decoded> Decode(const std::string& text);
    // `name` trimmed, without control characters, cut to kMaxNameBytes.
    static std::string CleanName(const std::string& name);

    static void ResetState();

    // Traced values ("Bookmarks.count", "Bookmarks.bookmarks").
    static inline int count = 0;
    static inline std::vector<Bookmark> bookmarks;

private:
    static bool Write(const std::vector<Bookmark>& next, int nextId);
    static inline bool loaded_ = false;
    static inline int nextId_ = 1;
    static inline std::vector<uint8_t> captured_;  // kThumbWidth x kThumbHeight RGBA, bottom-up
};
