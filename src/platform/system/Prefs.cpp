/*
 * Keeps text preferences in one map shared by the whole process. Open fills it from the file in a
 * directory, the getters and setters work on memory alone, and Save writes the map back. A change
 * that no Save follows is lost when the process ends.
 */
#include "platform/system/Prefs.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"
#include "platform/system/Files.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

constexpr const char* kFileName = "prefs.json";
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr int kMaxDepth = 64;

struct PrefsState {
    std::string directory;  // "" until opened: Save falls back to the data directory
    std::map<std::string, std::string> values;
};
PrefsState& State() {
    static PrefsState state;
    return state;
}

std::string FileIn(const std::string& directory) { return directory + "/" + kFileName; }

}  // namespace

void Prefs::Open(const std::string& directory) {
    PrefsState& s = State();
    s.directory = directory;
    // Cleared before the file is looked at, so a missing or refused file leaves no values from an
    // earlier Open.
    s.values.clear();
    const std::string path = FileIn(directory);
    Files::RemoveStaleTemporaries(path);
    if (!Files::FileExists(path)) return;
    // Stored preferences are a handful of short texts: refuse what cannot be one before parsing it.
    auto text = Files::ReadFile(path, kMaxFileBytes);
    nlohmann::json doc;
    // A file that cannot be read, is over the size limit or nests too deep leaves doc null, and a
    // failed parse gives a discarded value; the object test below catches them all.
    if (text && Json::NestsAtMost(*text, kMaxDepth))
        doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        Log::Warning("ignoring unreadable preferences file " + path);
        return;
    }
    // Values that are not strings are skipped, so the next Save drops them from the file.
    for (auto& [key, value] : doc.items())
        if (value.is_string()) s.values[key] = value.get<std::string>();
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    const auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) { State().values[key] = value; }

bool Prefs::HasKey(const std::string& key) { return State().values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) { State().values.erase(key); }

bool Prefs::Save() {
    PrefsState& s = State();
    const std::string directory = s.directory.empty() ? Files::dataDirectory() : s.directory;
    if (directory.empty()) {
        Log::Error("cannot save preferences: no data directory");
        return false;
    }
    if (!Files::CreateDirectory(directory)) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : s.values) doc[key] = value;
    // Invalid UTF-8 in a value is replaced rather than thrown on.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return Files::WriteFileAtomic(FileIn(directory), text);
}

// The file on disk stays; a Save straight after this writes an empty object into the data
// directory.
void Prefs::Reset() {
    PrefsState& s = State();
    s.directory.clear();
    s.values.clear();
}

}  // namespace platform
