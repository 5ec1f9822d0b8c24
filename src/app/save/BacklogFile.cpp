/*
 * Keeps the lines already read on disk, matching the Backlog in memory. Loading decodes the file,
 * restores the lines and notes the Backlog's revision; writing compares that number with the
 * present one and replaces the whole file when they differ. Loading has to come before the first
 * write, or the lines of earlier runs would be lost.
 */
#include "app/save/BacklogFile.h"

#include <nlohmann/json.hpp>

#include "app/save/ReaderFile.h"
#include "app/RegisterTypes.h"
#include "app/save/SaveSystem.h"
#include "platform/base/Log.h"
#include "platform/system/Files.h"

using Inkwell::Folio::Backlog;
using Inkwell::Folio::BacklogLine;

namespace {
// A backlog of every line of a long comic stays far below this; anything larger is not ours.
constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
}  // namespace

std::string BacklogFile::FilePath() { return SaveSystem::saveDir() + "/" + kFileName; }

std::string BacklogFile::Encode(const std::vector<BacklogLine>& lines) {
    nlohmann::ordered_json out;
    out["version"] = kVersion;
    out["lines"] = nlohmann::ordered_json::array();
    const size_t first = lines.size() > kMaxFileLines ? lines.size() - kMaxFileLines : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        const BacklogLine& l = lines[i];
        out["lines"].push_back({{"scene", l.scene}, {"step", l.step}, {"caption", l.caption}, {"key", l.key},
                                {"text", l.text}, {"speaker", l.speaker}});
    }
    // Replacement characters rather than a throw for words that are not UTF-8.
    return out.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// All or nothing: a single malformed line rejects the whole text, so a half-read backlog is never
// returned.
std::optional<std::vector<BacklogLine>> BacklogFile::Decode(const std::string& text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
    // tests.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto version = json.find("version");
    const auto lines = json.find("lines");
    // There is no upper limit, so a file of a later version is read as long as its lines still
    // fit.
    if (version == json.end() || !version->is_number_integer() || version->get<int>() < 1) return std::nullopt;
    if (lines == json.end() || !lines->is_array()) return std::nullopt;
    std::vector<BacklogLine> out;
    out.reserve(lines->size());
    for (const auto& l : *lines) {
        if (!l.is_object()) return std::nullopt;
        BacklogLine line;
        auto text = [&](const char* key, std::string& to) {
            const auto it = l.find(key);
            if (it == l.end()) return true;  // a later version may leave a member out
            if (!it->is_string()) return false;
            to = it->get<std::string>();
            return true;
        };
        const auto step = l.find("step");
        if (step == l.end() || !step->is_number_integer()) return std::nullopt;
        line.step = step->get<int>();
        // A missing member passes the helper and stays empty, but a line needs its scene: the last
        // test rejects one that is absent or empty.
        if (!text("scene", line.scene) || !text("caption", line.caption) || !text("key", line.key) ||
            !text("text", line.text) || !text("speaker", line.speaker) || line.scene.empty())
            return std::nullopt;
        out.push_back(std::move(line));
    }
    return out;
}

void BacklogFile::Load() {
    // Set before reading, so a missing or unreadable file is not tried again by each LoadOnce.
    loaded_ = true;
    std::vector<BacklogLine> lines;
    if (auto read = ReadReaderFile<std::vector<BacklogLine>>(
            FilePath(), kMaxFileBytes, [](const std::string& text, std::string&) { return Decode(text); },
            "not a backlog", "the backlog starts empty"))
        lines = std::move(*read);
    Backlog::Restore(std::move(lines));
    // Taken after the restore, so that the lines just loaded do not count as a change and get
    // written straight back.
    writtenRevision_ = Backlog::revision();
}

void BacklogFile::LoadOnce() {
    if (!loaded_) Load();
}

// True means the file needs nothing more: either nothing had changed or the write succeeded.
bool BacklogFile::WriteIfChanged() {
    if (Backlog::revision() == writtenRevision_) return true;
    SaveSystem::CheckForDirectory();
    // Noted before the write is tried. AutoSave calls this every frame, and a failing disk would
    // otherwise be written to, and logged, on each one; the next try comes with the next change.
    writtenRevision_ = Backlog::revision();
    if (Backlog::Lines().size() > kMaxFileLines && !toldDropped_) {
        toldDropped_ = true;
        platform::Log::Info(FilePath() + ": the backlog keeps its last " + std::to_string(kMaxFileLines) +
                            " lines on disk; " + std::to_string(Backlog::Lines().size() - kMaxFileLines) +
                            " older ones are dropped from the file");
    }
    if (platform::Files::WriteFileAtomic(FilePath(), Encode(Backlog::Lines()))) return true;
    platform::Log::Error(FilePath() + ": the backlog could not be written");
    return false;
}

// Counts as loaded from here on, or a later LoadOnce could bring the old lines back. The emptied
// list is written at once if the revision moved.
void BacklogFile::Clear() {
    loaded_ = true;
    Backlog::Clear();
    WriteIfChanged();
}

// Resets only this class's bookkeeping; the lines in the Backlog itself stay.
void BacklogFile::ResetState() {
    loaded_ = false;
    writtenRevision_ = -1;
    toldDropped_ = false;
}
