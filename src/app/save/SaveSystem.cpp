/*
 * Holds the save game and the settings as program-wide state and moves them between memory, disk
 * and the comic engine. A load reads the file, decodes it and publishes the result; a save updates
 * the record in memory, publishes it, then encodes and writes it. Code here that changes either
 * record calls Publish afterwards, because the engine works from its own copy. The text last known
 * to be in the save file is remembered too, so that an unchanged save can skip the write.
 */
#include "app/save/SaveSystem.h"

#include <algorithm>

#include "app/scenes/ShellRoad.h"
#include "folio/core/FolioCore.h"
#include "folio/core/SavedReading.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Base64.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Utf8.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Files.h"
#include "platform/base/Log.h"
#include "app/RegisterTypes.h"

namespace {
// Exposes the public static variables by name for the registry. The remembered file text is
// private and is not listed.
const platform::FieldTable& SaveSystemGlobals() {
    static const platform::FieldTable table("SaveSystem", {
        {"saveGame", &SaveSystem::saveGame},
        {"saveSettings", &SaveSystem::saveSettings},
        {"defaultSettings", &SaveSystem::defaultSettings},
        {"ResX", &SaveSystem::ResX},
        {"ResY", &SaveSystem::ResY},
        {"RefreshRate", &SaveSystem::RefreshRate},
    });
    return table;
}

// The comic engine reads its own copy of the saved place and of the settings: refreshed after every change.
void Publish() {
    Inkwell::Folio::SavedReading& reading = Inkwell::Folio::SavedReading::Current();
    // Cleared first, so that without a save game the engine sees no place at all instead of the
    // previous one.
    reading.place.reset();
    if (SaveSystem::saveGame) reading.place = {SaveSystem::saveGame->sceneName, SaveSystem::saveGame->globalTimelineIndex};
    // With no settings loaded the engine gets the defaults, so the volumes are 0.5 and not the
    // zeros of an empty record. The fullHD switch is not passed on.
    const ::SaveSettings s = SaveSystem::saveSettings.value_or(::SaveSettings::Defaults());
    reading.masterVolume = s.MasterVolume;
    reading.musicVolume = s.MusicVolume;
    reading.effectVolume = s.EffectVolume;
    reading.inverseCameraPan = s.InverseCameraPan;
    reading.swipeToAdvance = s.swipeToAdvance;
}

// Stored text to a JSON object: Base64, then UTF-8, then JSON.
std::optional<platform::Json::ObjectReader> OpenStoredText(const std::string& text) {
    // Each stage needs the one before it to succeed, and a failure at any of them gives none. A
    // byte order mark is valid UTF-8 but not JSON, so it is dropped just before parsing.
    const auto bytes = platform::Base64::Decode(text);
    if (!bytes || !platform::Utf8::IsValid(*bytes)) return std::nullopt;
    return platform::Json::ObjectReader::Parse(platform::Utf8::StripBom(*bytes));
}
}  // namespace

std::string SaveSystem::saveDir() { return platform::Files::dataDirectory() + "/Saves"; }

std::string SaveSystem::CreateFilePath(const std::string& baseName) { return saveDir() + "/" + baseName + ".brume"; }

// A failure is only logged. Nothing is returned, so the callers carry on and work in memory even
// without the directory.
void SaveSystem::CheckForDirectory() {
    const std::string dir = saveDir();
    if (platform::Files::DirectoryExists(dir)) return;
    if (!platform::Files::CreateDirectory(dir)) platform::Log::Error("could not create the save directory " + dir);
}

std::string SaveSystem::EncodeStored(const platform::FlatRecordCodec& codec, const void* record) {
    return platform::Base64::Encode(codec.Write(record));
}

// When this returns false the contents of the record don't count; DecodeRecord discards its local
// one and returns none.
bool SaveSystem::DecodeStored(const platform::FlatRecordCodec& codec, const std::string& text, void* record) {
    const auto json = OpenStoredText(text);
    return json && codec.Read(*json, record).ok();
}

std::string SaveSystem::Encode(const SaveData& d) { return EncodeRecord(d); }
std::string SaveSystem::EncodeSettings(const ::SaveSettings& s) { return EncodeRecord(s); }
std::optional<SaveData> SaveSystem::Decode(const std::string& text) { return DecodeRecord<SaveData>(text); }
std::optional<::SaveSettings> SaveSystem::DecodeSettings(const std::string& text) {
    return DecodeRecord<::SaveSettings>(text);
}

bool SaveSystem::Write(const std::string& baseName, const std::string& text) {
    // The file is replaced whole or not at all; a failure has been logged and the reader goes on.
    return platform::Files::WriteFileAtomic(CreateFilePath(baseName), text);
}

// Gives three outcomes: none when there is no file, an empty text when the file exists but could
// not be read, and otherwise the stored text.
std::optional<std::string> SaveSystem::ReadIfPresent(const std::string& baseName) {
    const std::string path = CreateFilePath(baseName);
    // Comes before the existence check, so leftovers are cleared even when the file itself is
    // absent.
    platform::Files::RemoveStaleTemporaries(path);
    if (!platform::Files::FileExists(path)) return std::nullopt;
    // A record is a few hundred bytes; a file far larger is not one and reads as corrupt.
    std::string why;
    auto text = platform::Files::ReadFile(path, platform::Json::ObjectReader::kMaxTextBytes, &why);
    if (!text) {
        platform::Log::Warning("ignoring " + path + ": " + why);
        return std::string();
    }
    return text;
}

bool SaveSystem::LoadSaveGame() {
    CheckForDirectory();
    const auto text = ReadIfPresent(kSaveGameName);
    // Remembers what the file holds even if it fails to decode, since SaveIfChanged compares
    // against the disk and not against the record in memory.
    saveFileText_ = text;
    saveGame = text ? Decode(*text) : std::nullopt;
    Publish();
    // A missing or undecodable file ends in a fresh save game, which is why the result is true in
    // both cases. The file itself is not touched until the next save.
    if (!saveGame) ResetSaveGame();
    return saveGame.has_value();
}

// Unlike ResetGame this drops the flags and writes nothing. The remembered file text stays,
// because the file has not changed.
void SaveSystem::ResetSaveGame() {
    saveGame = SaveData::Fresh();
    Publish();
}

void SaveSystem::Save() {
    bool wrote = false;
    Save(false, wrote);
}

bool SaveSystem::SaveIfChanged() {
    bool wrote = false;
    Save(true, wrote);
    return wrote;
}

void SaveSystem::Save(bool onlyIfChanged, bool& wrote) {
    CheckForDirectory();
    const std::string scene = platform::SceneManager::ActiveSceneName();
    // Saving in the end scene stores the start of a new game, flags kept, instead of the end
    // scene, so the saved place leads back to the beginning.
    if (scene == ShellRoad::kEnd) {
        saveGame = SaveData::FreshKeepingFlags(saveGame.value_or(SaveData::Fresh()));
        Publish();
        WriteSaveGame(onlyIfChanged, wrote);
        return;
    }
    // Step 1 is the lowest step stored: a target of 0 is saved as 1, a target of 7 as 7.
    const int step = std::max(1, Inkwell::Folio::FolioCore::targetStep);
    // Without a loaded save game there are no flags to carry over: they start false.
    saveGame = saveGame.value_or(SaveData::Fresh()).At(scene, step);
    Publish();
    WriteSaveGame(onlyIfChanged, wrote);
}

// Writes even if the text is the same as before. Without a save game in memory the flags start
// from those of a fresh one, all false.
void SaveSystem::ResetGame() {
    saveGame = SaveData::FreshKeepingFlags(saveGame.value_or(SaveData::Fresh()));
    Publish();
    bool wrote = false;
    WriteSaveGame(false, wrote);
}

// Needs saveGame to be set, since it is dereferenced unchecked; both Save and ResetGame assign it
// just before. The wrote flag is only ever raised here, so callers start it at false.
void SaveSystem::WriteSaveGame(bool onlyIfChanged, bool& wrote) {
    std::string text = Encode(*saveGame);
    // While no file text is known the comparison is unequal, so the first save after a missing
    // file does write.
    if (onlyIfChanged && saveFileText_ == text) return;
    // A write that failed has changed nothing on disk.
    if (!Write(kSaveGameName, text)) return;
    // Updated only after a successful write. After a failed one the old text stays, so the next
    // SaveIfChanged still sees a difference and tries again.
    saveFileText_ = std::move(text);
    wrote = true;
}

// A missing or undecodable file leaves saveSettings empty and returns false. The engine then runs
// on the defaults, but nothing is stored until LoadDefaultSettingValues or SaveSettings is called.
bool SaveSystem::LoadSettings() {
    CheckForDirectory();
    const auto text = ReadIfPresent(kSettingsName);
    saveSettings = text ? DecodeSettings(*text) : std::nullopt;
    Publish();
    return saveSettings.has_value();
}

bool SaveSystem::LoadDefaultSettingValues() {
    CheckForDirectory();
    defaultSettings = ::SaveSettings::Defaults();
    saveSettings = ::SaveSettings::Defaults();
    Publish();
    // The result of the write is ignored: the defaults are in force in memory either way.
    Write(kSettingsName, EncodeSettings(*saveSettings));
    return true;
}

void SaveSystem::SaveSettings(float masterVolume, float musicVolume, float effectVolume, bool inverseCameraPan,
                              bool fullHD, bool swipeToAdvance) {
    // A setting the panels do not show is carried over, not reset to zero at every close of a panel.
    ::SaveSettings s = saveSettings.value_or(::SaveSettings::Defaults());
    s.MasterVolume = masterVolume;
    s.MusicVolume = musicVolume;
    s.EffectVolume = effectVolume;
    s.InverseCameraPan = inverseCameraPan;
    s.fullHD = fullHD;
    s.swipeToAdvance = swipeToAdvance;
    SaveSettings(s);
}

// The new settings take effect in memory and in the engine before the write, so they hold for this
// run even if the disk refuses them.
void SaveSystem::SaveSettings(const ::SaveSettings& settings) {
    CheckForDirectory();
    saveSettings = settings;
    Publish();
    Write(kSettingsName, EncodeSettings(*saveSettings));
}

void SaveSystem::InitializeDynamicResolutionBaseRes(int width, int height, int refreshRate) {
    ResX = width;
    ResY = height;
    RefreshRate = refreshRate;
}

// Leaves the files alone. Forgetting the file text makes the next save write, and the Publish at
// the end takes the old place and settings away from the engine too.
void SaveSystem::ResetState() {
    saveGame.reset();
    saveFileText_.reset();
    saveSettings.reset();
    defaultSettings.reset();
    ResX = 3840;
    ResY = 2160;
    RefreshRate = 60;
    Publish();
}

void RegisterSaveSystem() {
    ::platform::GlobalRegistry::Add(SaveSystemGlobals());
}
