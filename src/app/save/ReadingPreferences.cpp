#include "app/save/ReadingPreferences.h"

#include <algorithm>
#include <cmath>

#include "app/RegisterTypes.h"
#include "folio/core/SavedReading.h"
#include "platform/base/Log.h"
#include "platform/data/JsonReader.h"
#include "platform/reflect/FlatRecordCodec.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/SpeechBackend.h"
#include "platform/system/Files.h"

namespace {
// A file far larger than the record is not one.
constexpr size_t kMaxFileBytes = 64 * 1024;

struct State {
    std::optional<ReadingPreferences> current;
};
State& TheState() {
    static State s;
    return s;
}
// The traced copy ("ReadingPreferences.soundCaptions").
ReadingPreferences traced;

void Publish(const ReadingPreferences& p) {
    traced = p;
    Inkwell::Folio::SavedReading::Current().soundCaptions = p.soundCaptions;
    Inkwell::Folio::SavedReading::Current().speechVolume =
        std::isfinite(p.speechVolume) ? std::clamp(p.speechVolume, 0.0f, 1.0f) : 1.0f;
}

const platform::FieldTable& Globals() {
    static const platform::FieldTable table("ReadingPreferences", {
        {"version", &traced.version},
        {"soundCaptions", &traced.soundCaptions},
        {"voicing", &traced.voicing},
        {"verbosity", &traced.verbosity},
        {"speechRate", &traced.speechRate},
        {"speechVolume", &traced.speechVolume},
    });
    return table;
}
}  // namespace

const platform::FieldTable& ReadingPreferences::Fields() {
    static const platform::FieldTable table("ReadingPreferences", {
        {"version", &ReadingPreferences::version},
        {"soundCaptions", &ReadingPreferences::soundCaptions},
        {"voicing", &ReadingPreferences::voicing},
        {"verbosity", &ReadingPreferences::verbosity},
        {"speechRate", &ReadingPreferences::speechRate},
        {"speechVolume", &ReadingPreferences::speechVolume},
    });
    return table;
}

std::string ReadingPreferences::verbosityInForce() const {
    for (const char* v : kVerbosities)
        if (verbosity == v) return v;
    return kEverything;
}

float ReadingPreferences::rateInForce() const {
    if (!std::isfinite(speechRate) || speechRate <= 0) return 1.0f;
    return std::clamp(speechRate, platform::SpeechVoice::kMinRate, platform::SpeechVoice::kMaxRate);
}

std::string ReadingPreferences::FilePath() { return platform::Files::dataDirectory() + "/" + kFileName; }

std::string ReadingPreferences::Encode(const ReadingPreferences& preferences) {
    ReadingPreferences p = preferences;
    p.version = kVersion;
    return platform::FlatRecordCodec::WriteRecord(p) + "\n";
}

std::optional<ReadingPreferences> ReadingPreferences::Decode(const std::string& text) {
    const auto json = platform::Json::ObjectReader::Parse(text);
    if (!json) return std::nullopt;
    ReadingPreferences p;
    p.version = 0;  // a record with no version is not ours
    if (!platform::FlatRecordCodec::Of<ReadingPreferences>().Read(*json, &p).ok() || p.version < 1) return std::nullopt;
    // A later version keeps the members this reader knows.
    return p;
}

void ReadingPreferences::Load() {
    ReadingPreferences p;
    const std::string path = FilePath();
    if (platform::Files::FileExists(path)) {
        std::string why;
        const auto text = platform::Files::ReadFile(path, kMaxFileBytes, &why);
        const auto decoded = text ? Decode(*text) : std::nullopt;
        if (decoded)
            p = *decoded;
        else
            platform::Log::Warning(path + ": " + (text ? std::string("not a reading preferences record") : why) +
                                   "; reading with the default preferences");
    }
    TheState().current = p;
    Publish(p);
}

const ReadingPreferences& ReadingPreferences::Current() {
    if (!TheState().current) Load();
    return *TheState().current;
}

bool ReadingPreferences::Store(const ReadingPreferences& preferences) {
    ReadingPreferences p = preferences;
    p.version = kVersion;
    TheState().current = p;
    Publish(p);
    return platform::Files::WriteFileAtomic(FilePath(), Encode(p));
}

void ReadingPreferences::ResetState() {
    TheState().current.reset();
    traced = ReadingPreferences{};
}

void RegisterReadingPreferences() { ::platform::GlobalRegistry::Add(Globals()); }
