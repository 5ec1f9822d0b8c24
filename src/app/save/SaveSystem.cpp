#include "app/save/SaveSystem.h"

#include <algorithm>

#include "folio/core/FolioCore.h"
#include "folio/core/SavedReading.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Base64.h"
#include "platform/data/JsonReader.h"
#include "platform/data/JsonWriter.h"
#include "platform/data/Utf8.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Files.h"
#include "platform/system/Log.h"
#include "app/RegisterTypes.h"

namespace {
using platform::Json::Member;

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
    reading.place.reset();
    if (SaveSystem::saveGame) reading.place = {SaveSystem::saveGame->sceneName, SaveSystem::saveGame->globalTimelineIndex};
    const ::SaveSettings s = SaveSystem::saveSettings.value_or(::SaveSettings::Defaults());
    reading.masterVolume = s.MasterVolume;
    reading.musicVolume = s.MusicVolume;
    reading.effectVolume = s.EffectVolume;
    reading.inverseCameraPan = s.InverseCameraPan;
    reading.swipeToAdvance = s.swipeToAdvance;
}

// Stored text to a JSON object: Base64, then UTF-8, then JSON.
std::optional<platform::Json::ObjectReader> OpenStoredText(const std::string& text) {
    const auto bytes = platform::Base64::Decode(text);
    if (!bytes || !platform::Utf8::IsValid(*bytes)) return std::nullopt;
    return platform::Json::ObjectReader::Parse(platform::Utf8::StripBom(*bytes));
}

// Reads every member into its field; false when one of them has the wrong type.
template <class T>
bool ReadAll(const platform::Json::ObjectReader& json, std::initializer_list<std::pair<const char*, T*>> fields) {
    for (auto& [key, field] : fields)
        if (json.Read(key, *field) == Member::WrongType) return false;
    return true;
}
}  // namespace

std::string SaveSystem::saveDir() { return platform::Files::dataDirectory() + "/Saves"; }

std::string SaveSystem::CreateFilePath(const std::string& baseName) { return saveDir() + "/" + baseName + ".brume"; }

void SaveSystem::CheckForDirectory() {
    const std::string dir = saveDir();
    if (platform::Files::DirectoryExists(dir)) return;
    if (!platform::Files::CreateDirectory(dir)) platform::Log::Error("could not create the save directory " + dir);
}

std::string SaveSystem::Encode(const SaveData& d) {
    platform::Json::ObjectWriter w;
    w.Member("sceneName", d.sceneName)
        .Member("globalTimelineIndex", d.globalTimelineIndex)
        .Member("the_good_old_days", d.the_good_old_days)
        .Member("god_are_you_listening", d.god_are_you_listening)
        .Member("the_terrifying_udav", d.the_terrifying_udav)
        .Member("the_fall", d.the_fall)
        .Member("light_always_reveals", d.light_always_reveals)
        .Member("legless_smile", d.legless_smile)
        .Member("rise_of_leader", d.rise_of_leader)
        .Member("prophet_cult", d.prophet_cult)
        .Member("revenge_god", d.revenge_god)
        .Member("marrowkin", d.marrowkin);
    return platform::Base64::Encode(w.Finish());
}

std::string SaveSystem::EncodeSettings(const ::SaveSettings& s) {
    platform::Json::ObjectWriter w;
    w.Member("MasterVolume", s.MasterVolume)
        .Member("MusicVolume", s.MusicVolume)
        .Member("EffectVolume", s.EffectVolume)
        .Member("InverseCameraPan", s.InverseCameraPan)
        .Member("fullHD", s.fullHD)
        .Member("swipeToAdvance", s.swipeToAdvance);
    return platform::Base64::Encode(w.Finish());
}

std::optional<SaveData> SaveSystem::Decode(const std::string& text) {
    const auto json = OpenStoredText(text);
    if (!json) return std::nullopt;
    SaveData d;
    if (json->Read("sceneName", d.sceneName) == Member::WrongType) return std::nullopt;
    if (json->Read("globalTimelineIndex", d.globalTimelineIndex) == Member::WrongType) return std::nullopt;
    const bool flagsOk = ReadAll<bool>(*json, {
        {"the_good_old_days", &d.the_good_old_days},
        {"god_are_you_listening", &d.god_are_you_listening},
        {"the_terrifying_udav", &d.the_terrifying_udav},
        {"the_fall", &d.the_fall},
        {"light_always_reveals", &d.light_always_reveals},
        {"legless_smile", &d.legless_smile},
        {"rise_of_leader", &d.rise_of_leader},
        {"prophet_cult", &d.prophet_cult},
        {"revenge_god", &d.revenge_god},
        {"marrowkin", &d.marrowkin},
    });
    if (!flagsOk) return std::nullopt;
    return d;
}

std::optional<::SaveSettings> SaveSystem::DecodeSettings(const std::string& text) {
    const auto json = OpenStoredText(text);
    if (!json) return std::nullopt;
    ::SaveSettings s;
    const bool ok = ReadAll<float>(*json, {{"MasterVolume", &s.MasterVolume},
                                           {"MusicVolume", &s.MusicVolume},
                                           {"EffectVolume", &s.EffectVolume}}) &&
                    ReadAll<bool>(*json, {{"InverseCameraPan", &s.InverseCameraPan},
                                          {"fullHD", &s.fullHD},
                                          {"swipeToAdvance", &s.swipeToAdvance}});
    if (!ok) return std::nullopt;
    return s;
}

bool SaveSystem::Write(const std::string& baseName, const std::string& text) {
    // The file is replaced whole or not at all; a failure has been logged and the reader goes on.
    return platform::Files::WriteFileAtomic(CreateFilePath(baseName), text);
}

std::optional<std::string> SaveSystem::ReadIfPresent(const std::string& baseName) {
    const std::string path = CreateFilePath(baseName);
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
    saveFileText_ = text;
    saveGame = text ? Decode(*text) : std::nullopt;
    Publish();
    if (!saveGame) ResetSaveGame();
    return saveGame.has_value();
}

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
    if (scene == "TheEnd") {
        saveGame = SaveData::FreshKeepingFlags(saveGame.value_or(SaveData::Fresh()));
        Publish();
        WriteSaveGame(onlyIfChanged, wrote);
        return;
    }
    const int step = std::max(1, Inkwell::Folio::FolioCore::targetStep);
    // Without a loaded save game there are no flags to carry over: they start false.
    saveGame = saveGame.value_or(SaveData::Fresh()).At(scene, step);
    Publish();
    WriteSaveGame(onlyIfChanged, wrote);
}

void SaveSystem::ResetGame() {
    saveGame = SaveData::FreshKeepingFlags(saveGame.value_or(SaveData::Fresh()));
    Publish();
    bool wrote = false;
    WriteSaveGame(false, wrote);
}

void SaveSystem::WriteSaveGame(bool onlyIfChanged, bool& wrote) {
    std::string text = Encode(*saveGame);
    if (onlyIfChanged && saveFileText_ == text) return;
    // A write that failed has changed nothing on disk.
    if (!Write(kSaveGameName, text)) return;
    saveFileText_ = std::move(text);
    wrote = true;
}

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
    Write(kSettingsName, EncodeSettings(*saveSettings));
    return true;
}

void SaveSystem::SaveSettings(float masterVolume, float musicVolume, float effectVolume, bool inverseCameraPan,
                              bool fullHD, bool swipeToAdvance) {
    CheckForDirectory();
    saveSettings = ::SaveSettings(masterVolume, musicVolume, effectVolume, inverseCameraPan, fullHD, swipeToAdvance);
    Publish();
    Write(kSettingsName, EncodeSettings(*saveSettings));
}

void SaveSystem::InitializeDynamicResolutionBaseRes(int width, int height, int refreshRate) {
    ResX = width;
    ResY = height;
    RefreshRate = refreshRate;
}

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
