/*
 * Holds the reader's preferences as one current record and passes them on to the comic engine.
 * Load, Store and UseForThisRun each set the record and then call Publish, which copies it to the
 * traced values and to the engine's text, motion, hands-free and volume settings; the first
 * Current() loads the file. A motion override lies beside the record and wins over its motion
 * without being written. In the other direction, the engine reports its own hands-free changes
 * through StoreAutoRead, which stores them like any other choice.
 */
#include "app/save/ReadingPreferences.h"

#include <algorithm>
#include <cmath>

#include "app/save/ReaderFile.h"
#include "app/RegisterTypes.h"

#include <cmath>
#include "folio/core/ReaderText.h"
#include "folio/core/SavedReading.h"
#include "folio/input/AutoReadSettings.h"
#include "platform/base/Log.h"
#include "platform/data/JsonReader.h"
#include "platform/reflect/FlatRecordCodec.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/SpeechBackend.h"
#include "platform/system/Files.h"

namespace {
// A file far larger than the record is not one.
constexpr size_t kMaxFileBytes = 64 * 1024;

// `current` is empty until the first load, which is how Current() knows to read the file.
struct State {
    std::optional<ReadingPreferences> current;
    std::optional<Inkwell::Folio::MotionMode> motionOverride;
};
State& TheState() {
    static State s;
    return s;
}
// The traced copy ("ReadingPreferences.soundCaptions").
ReadingPreferences traced;

// An unknown word counts as full only here. The record keeps it, unlike an unknown font, which
// Decode replaces.
Inkwell::Folio::MotionMode StoredMotion(const ReadingPreferences& p) {
    return Inkwell::Folio::ReaderMotion::FromName(p.motion).value_or(Inkwell::Folio::MotionMode::Full);
}

void Publish(const ReadingPreferences& p) {
    traced = p;
    Inkwell::Folio::SavedReading::Current().soundCaptions = p.soundCaptions;
    auto& text = Inkwell::Folio::ReaderText::Current();
    // Rounded again because Store and UseForThisRun take records that never went through Decode.
    // 130 is nearest to 125 and gives a scale of 1.25.
    text.scale = static_cast<float>(ReadingPreferences::NearestTextSize(p.textSize)) / 100.0f;
    text.highContrast = p.highContrast;
    text.font = ReadingPreferences::FontFamily(p.font);
    Inkwell::Folio::ReaderText::SyncTrace();
    // The override is asked first, so publishing a changed record does not end it.
    Inkwell::Folio::ReaderMotion::Set(TheState().motionOverride.value_or(StoredMotion(p)));
    auto& autoRead = Inkwell::Folio::AutoReadSettings::Current();
    autoRead.on = p.autoRead;
    autoRead.wordsPerMinute = p.autoReadWordsPerMinute;
    // Clamping does not catch NaN, so a value that is not finite becomes full volume first; 1.7
    // becomes 1 and -0.2 becomes 0.
    Inkwell::Folio::SavedReading::Current().speechVolume =
        std::isfinite(p.speechVolume) ? std::clamp(p.speechVolume, 0.0f, 1.0f) : 1.0f;
}

// The comic engine switched hands-free reading on or off itself (a key, an input that stops it).
void StoreAutoRead(const Inkwell::Folio::AutoReadSettings& changed) {
    // A copy: the first read of the file hands its own values to the engine's record.
    const Inkwell::Folio::AutoReadSettings settings = changed;
    // Starting from the current record keeps the other preferences as they are.
    ReadingPreferences p = ReadingPreferences::Current();
    p.autoRead = settings.on;
    p.autoReadWordsPerMinute = settings.wordsPerMinute;
    ReadingPreferences::Store(p);  // a failed write is logged; the choice holds for this run
}

// These entries point into `traced`, so Publish and ResetState assign to that one object. The
// table in Fields() names the members of any record and serves the file; a new preference needs a
// line in both to be saved and traced.
const platform::FieldTable& Globals() {
    static const platform::FieldTable table("ReadingPreferences", {
        {"version", &traced.version},
        {"soundCaptions", &traced.soundCaptions},
        {"textSize", &traced.textSize},
        {"highContrast", &traced.highContrast},
        {"font", &traced.font},
        {"motion", &traced.motion},
        {"autoRead", &traced.autoRead},
        {"autoReadWordsPerMinute", &traced.autoReadWordsPerMinute},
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
        {"textSize", &ReadingPreferences::textSize},
        {"highContrast", &ReadingPreferences::highContrast},
        {"font", &ReadingPreferences::font},
        {"motion", &ReadingPreferences::motion},
        {"autoRead", &ReadingPreferences::autoRead},
        {"autoReadWordsPerMinute", &ReadingPreferences::autoReadWordsPerMinute},
        {"voicing", &ReadingPreferences::voicing},
        {"verbosity", &ReadingPreferences::verbosity},
        {"speechRate", &ReadingPreferences::speechRate},
        {"speechVolume", &ReadingPreferences::speechVolume},
    });
    return table;
}

// Only a strictly smaller distance wins, so a tie goes to the smaller size: 112.5 is 12.5 away
// from both 100 and 125 and gives 100. A value that is not finite gives 100 as well.
int ReadingPreferences::NearestTextSize(double percent) {
    int best = kTextSizes[0];
    if (!std::isfinite(percent)) return best;
    for (int size : kTextSizes)
        if (std::abs(percent - size) < std::abs(percent - best)) best = size;
    return best;
}

std::string ReadingPreferences::FontFamily(const std::string& choice) {
    if (choice == kPlainFont) return Inkwell::Folio::ReaderText::kPlainFont;
    if (choice == kDyslexicFont) return Inkwell::Folio::ReaderText::kDyslexicFont;
    return "";
}

// The stored word is left alone; only the answer falls back.
std::string ReadingPreferences::verbosityInForce() const {
    for (const char* v : kVerbosities)
        if (verbosity == v) return v;
    return kEverything;
}

float ReadingPreferences::rateInForce() const {
    // Tested before the clamp, which would turn 0 into the slowest rate instead of the normal one.
    if (!std::isfinite(speechRate) || speechRate <= 0) return 1.0f;
    return std::clamp(speechRate, platform::SpeechVoice::kMinRate, platform::SpeechVoice::kMaxRate);
}

std::string ReadingPreferences::FilePath() { return platform::Files::dataDirectory() + "/" + kFileName; }

std::string ReadingPreferences::Encode(const ReadingPreferences& preferences) {
    ReadingPreferences p = preferences;
    // The file carries the version of the code that wrote it, whatever the record held.
    p.version = kVersion;
    return platform::FlatRecordCodec::WriteRecord(p) + "\n";
}

std::optional<ReadingPreferences> ReadingPreferences::Decode(const std::string& text) {
    const auto json = platform::Json::ObjectReader::Parse(text);
    if (!json) return std::nullopt;
    ReadingPreferences p;
    p.version = 0;  // a record with no version is not ours
    if (!platform::FlatRecordCodec::Of<ReadingPreferences>().Read(*json, &p).ok() || p.version < 1) return std::nullopt;
    // A later version keeps the members this reader knows; a size between the steps reads as the nearest,
    // a face this reader does not know as the comic's own.
    p.textSize = NearestTextSize(p.textSize);
    if (p.font != kPlainFont && p.font != kDyslexicFont) p.font = kComicFont;
    return p;
}

void ReadingPreferences::Load() {
    // The defaults stand unless the file gives a record.
    ReadingPreferences p;
    const std::string path = FilePath();
    if (auto read = ReadReaderFile<ReadingPreferences>(
            path, kMaxFileBytes, [](const std::string& text, std::string&) { return Decode(text); },
            "not a reading preferences record", "reading with the default preferences")) {
        p = std::move(*read);
        if (!Inkwell::Folio::ReaderMotion::FromName(p.motion))
            platform::Log::Warning(path + ": motion \"" + p.motion +
                                   "\" is none of full, reduced, still; reading with full motion");
    }
    // An override set before the load stays in force, since Publish looks at it first.
    TheState().current = p;
    Publish(p);
}

// The reference is to the shared record, whose values change with the next Store, Load or
// UseForThisRun; copy it before editing, as StoreMotion does.
const ReadingPreferences& ReadingPreferences::Current() {
    if (!TheState().current) Load();
    return *TheState().current;
}

bool ReadingPreferences::Store(const ReadingPreferences& preferences) {
    ReadingPreferences p = preferences;
    p.version = kVersion;
    // Memory and engine change before the write, so the choice holds for this run even when the
    // file cannot be written.
    TheState().current = p;
    Publish(p);
    return platform::Files::WriteFileAtomic(FilePath(), Encode(p));
}

void ReadingPreferences::OverrideMotion(std::optional<Inkwell::Folio::MotionMode> mode) {
    TheState().motionOverride = mode;
    // If the record is already loaded, this call is what puts the new mode, or the stored one
    // again, into force.
    Publish(Current());
}

// The override has to be cleared before Store, or Publish would set its mode again instead of the
// reader's.
bool ReadingPreferences::StoreMotion(Inkwell::Folio::MotionMode mode) {
    // The reader's own choice: theirs from now on, whatever the command line said.
    TheState().motionOverride.reset();
    ReadingPreferences p = Current();
    p.motion = Inkwell::Folio::ReaderMotion::Name(mode);
    return Store(p);
}

Inkwell::Folio::MotionMode ReadingPreferences::MotionInForce() {
    // The argument is evaluated even when there is an override, so this can bring about the first
    // read of the file.
    return TheState().motionOverride.value_or(StoredMotion(Current()));
}

// Leaves the motion override alone; it still wins over the motion given here.
void ReadingPreferences::UseForThisRun(const ReadingPreferences& preferences) {
    ReadingPreferences p = preferences;
    p.version = kVersion;
    TheState().current = p;
    Publish(p);
}

// The engine's settings are not touched; they follow at the next Current(), which loads the file
// again.
void ReadingPreferences::ResetState() {
    TheState().current.reset();
    TheState().motionOverride.reset();
    traced = ReadingPreferences{};
}

void RegisterReadingPreferences() {
    ::platform::GlobalRegistry::Add(Globals());
    // From here on, hands-free changes made by the engine reach the file.
    Inkwell::Folio::AutoReadSettings::SetStore(&StoreAutoRead);
}
