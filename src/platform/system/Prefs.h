#pragma once
// Stored preferences: text values by key, kept in a file in the data directory.
#include <string>

namespace platform {

class Prefs {
public:
    // Reads the preferences file from `directory` (missing or unreadable: starts empty).
    static void Open(const std::string& directory);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Writes to disk now (atomically). Returns false, with a log line, when it cannot.
    static bool Save();
    // Forget everything in memory (tests).
    static void Reset();
};

}  // namespace platform
